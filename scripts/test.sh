#!/usr/bin/env bash
# Sets everything up and runs the whole test suite three times: in the release build (gcc), in the
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run), and in
# a clang 14 build (a second compiler's warnings and code generation). First the layer and format
# checks. Then, when every preset ran, the clang-tidy gate (scripts/tidy-gate.py), the browser
# build's tests (when its libraries are cached, see below) and each fuzz target for FUZZ_SECONDS
# (default 30).
#   scripts/test.sh [PRESET…]      (default: release debug clang)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

echo "=== layers ==="
scripts/check-layers.sh
echo "=== format ==="
scripts/format.sh --check --all

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(release debug clang)
jobs="$(nproc 2>/dev/null || echo 2)"
for preset in "${presets[@]}"; do
  echo "=== $preset build ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests ==="
  ctest --preset "$preset" -j "$jobs"
done
echo "=== all tests passed in: ${presets[*]} ==="

# The clang-tidy gate over the release configuration's compile commands. Files that came out clean
# before are taken from ~/.cache/veyra-tidy (see docs/testing.md), so a run after a small change
# costs a minute or two; from nothing it is the longest step after the builds.
if [ $# -eq 0 ]; then
  echo "=== clang-tidy gate ==="
  python3 scripts/tidy-gate.py -j "$jobs"
fi

# The browser build and its tests (scripts/test-web.sh). From nothing, its C libraries (from
# Debian's sources, about 4 minutes) and the game for the browser (about 5.5 minutes on 2 cores)
# come before 4-5 minutes of browser tests, which a 2-core CI run cannot add to the native part:
# the browser tests run when the libraries are in the cache (build/web-deps or ~/.cache/veyra-web,
# made by any scripts/build-web.sh on this machine), and are skipped, saying so, when they are not.
# VEYRA_WEB_TESTS=1 runs them in any case (building the libraries), VEYRA_WEB_TESTS=0 never.
if [ $# -eq 0 ] && [ "${VEYRA_WEB_TESTS:-}" != 0 ]; then
  if [ "${VEYRA_WEB_TESTS:-}" = 1 ] || scripts/build-web.sh --cached; then
    scripts/test-web.sh
  else
    echo "=== web tests SKIPPED: the browser build's libraries are not cached on this machine; run scripts/build-web.sh once (or VEYRA_WEB_TESTS=1) ==="
  fi
fi

if [ $# -eq 0 ] && command -v clang++-14 >/dev/null 2>&1; then
  seconds="${FUZZ_SECONDS:-30}"
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  for target in $(scripts/fuzz.sh list 0); do
    echo "=== fuzz $target, $seconds s ==="
    out="build/fuzz/$target.out"
    if ! scripts/fuzz.sh "$target" "$seconds" > "$out" 2>&1; then
      tail -n 40 "$out" >&2
      echo "fuzz target $target found a problem: the input is in build/fuzz/artifacts/$target/" >&2
      exit 1
    fi
    grep -a '^Done' "$out" || true
  done
  echo "=== every fuzz target ran $seconds s without a finding ==="
else
  echo "=== clang-14 is not installed: the fuzz targets are not run ==="
fi
