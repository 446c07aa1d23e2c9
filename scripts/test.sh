#!/usr/bin/env bash
# Sets everything up and runs the whole test suite three times: in the release build (gcc), in the
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run), and in
# a clang 14 build (a second compiler's warnings and code generation). First the layer check.
#   scripts/test.sh [PRESET…]      (default: release debug clang)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

echo "=== layers ==="
scripts/check-layers.sh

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
