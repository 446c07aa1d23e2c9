#!/usr/bin/env bash
# The browser build's benchmarks (bench/web/bench.mjs): compressed sizes, load to title, idle CPU.
#   scripts/bench-web.sh          (RUNS=N page loads for the title time, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error --prefer-offline --cache "${VEYRA_WEB_CACHE:-$HOME/.cache/veyra-web}/npm")
exec node bench/web/bench.mjs
