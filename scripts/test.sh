#!/usr/bin/env bash
# Sets everything up and runs the whole test suite three times: in the release build (gcc), in the
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run), and in
# a clang 14 build (a second compiler's warnings and code generation). First the layer and format
# checks. Then, when every preset ran, the clang-tidy gate (scripts/tidy-gate.py) and the browser
# build's tests (each when CI's time allows, see below) and each fuzz target for FUZZ_SECONDS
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

# CI has 90 minutes (VEYRA_CI_MINUTES) and the fuzz targets need about 12 of them at the end; the
# steps after the builds run while the minutes still hold them and say so when they do not.
budget=$((${VEYRA_CI_MINUTES:-90} * 60))
fits() { [ $((SECONDS + ($1 + 12) * 60)) -le "$budget" ]; }

# The clang-tidy gate over the release configuration's compile commands. Files that came out clean
# before are taken from ~/.cache/veyra-tidy (see docs/testing.md), so a run after a small change
# costs a minute or two; from nothing it takes about 20 CPU-minutes.
if [ $# -eq 0 ]; then
  if [ -n "$(ls -A "${VEYRA_TIDY_CACHE:-$HOME/.cache/veyra-tidy}" 2>/dev/null)" ]; then tidy_minutes=3; else tidy_minutes=$((20 / jobs + 2)); fi
  if [ "${VEYRA_TIDY:-}" = 1 ] || { [ "${VEYRA_TIDY:-}" != 0 ] && fits "$tidy_minutes"; }; then
    echo "=== clang-tidy gate ==="
    python3 scripts/tidy-gate.py -j "$jobs"
  else
    echo "=== clang-tidy gate SKIPPED: $((SECONDS / 60)) minutes have gone, and it and the fuzz targets need about $((tidy_minutes + 12)) more of CI's $((budget / 60)); VEYRA_TIDY=1 runs it anyway ==="
  fi
fi

# The browser build and its tests (scripts/test-web.sh), whenever CI's 90 minutes (VEYRA_CI_MINUTES)
# still hold them and the fuzz targets after them. On 2 cores (docs/testing.md) they take about 12
# minutes when the web libraries are cached in ~/.cache/veyra-web, 17 from nothing, and the fuzz
# targets 12 more; a fresh 2-core machine, which spends some 75 minutes on the native part, skips them
# and says so; a faster one, or one with ~/.cache kept (its native builds then take a minute), runs
# them. VEYRA_WEB_TESTS=1 runs them in any case, VEYRA_WEB_TESTS=0 never.
if [ $# -eq 0 ] && [ "${VEYRA_WEB_TESTS:-}" != 0 ]; then
  if scripts/build-web.sh --cached; then web_minutes=12 libraries="cached"; else web_minutes=17 libraries="not cached"; fi
  if [ "${VEYRA_WEB_TESTS:-}" = 1 ] || fits "$web_minutes"; then
    JOBS="$jobs" scripts/test-web.sh
  else
    echo "=== web tests SKIPPED: $((SECONDS / 60)) minutes have gone, and with the web libraries $libraries they and the fuzz targets need about $((web_minutes + 12)) more of CI's $((budget / 60)); VEYRA_WEB_TESTS=1 runs them anyway ==="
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
