#!/usr/bin/env bash
# The browser build's tests: builds build/web (scripts/build-web.sh), then drives Debian's Chromium
# headless with puppeteer-core (pinned in tests/web/package-lock.json) as a phone: touch play from
# the title through a save, a reload that continues from IndexedDB, portrait, and every journey of
# tests/e2e through index.html?input= with the native run's log beside it. Needs the native
# build/release/veyra for those logs (built here when missing).
#   scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
echo "=== web build ==="
start=$(date +%s)
scripts/build-web.sh
echo "=== web build took $(($(date +%s) - start)) s ==="
if [ ! -x build/release/veyra ]; then
    cmake --preset release >/dev/null
    nice cmake --build --preset release --target veyra -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error --prefer-offline --cache "${VEYRA_WEB_CACHE:-$HOME/.cache/veyra-web}/npm")
echo "=== web tests ==="
cd tests/web
# A test that hangs fails after ten minutes instead of holding the whole run.
start=$(date +%s)
status=0
node --test --test-timeout=600000 --test-reporter=spec browser.test.mjs || status=$?
echo "=== web tests took $(($(date +%s) - start)) s ===" >&2
exit "$status"
