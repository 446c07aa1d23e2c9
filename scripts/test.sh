#!/usr/bin/env bash
# Sets everything up and runs the whole test suite twice: in the release build, and in the debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

echo "=== layers ==="
scripts/check-layers.sh

jobs="$(nproc 2>/dev/null || echo 2)"
for preset in release debug; do
  echo "=== $preset build ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests ==="
  ctest --preset "$preset" -j "$jobs"
done
echo "=== all tests passed in the release and the sanitizer builds ==="
