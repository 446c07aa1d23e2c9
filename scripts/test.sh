#!/usr/bin/env bash
# Sets everything up and runs the whole test suite three times: in the release build (gcc), in the
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run), and in
# a clang 14 build (a second compiler's warnings and code generation). First the layer and format
# checks. Then, when every preset ran, the browser build's tests (see below) and each fuzz target for
# FUZZ_SECONDS (default 30).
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

# The browser build and its tests (scripts/test-web.sh), on every machine: from nothing they add
# about 16 minutes on 2 cores (the C libraries from Debian's sources, the game for the browser, the
# data's encoding, the browser tests), 6 once ~/.cache holds the libraries, the encoded data and
# ccache's objects; the whole run stays inside CI's 90 minutes (docs/testing.md has the figures).
# VEYRA_WEB_TESTS=0 leaves them out.
if [ $# -eq 0 ] && [ "${VEYRA_WEB_TESTS:-}" != 0 ]; then
  JOBS="$jobs" scripts/test-web.sh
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
