#!/usr/bin/env bash
# Builds the picture generator and redraws the demo's pictures in content/images (only the files it
# owns; see tools/art/Pictures.cpp for the list). Commit the result.
#
#   scripts/make-art.sh [PRESET]      default preset: release
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-release}"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target veyra-art -j6
"build/$preset/tools/art/veyra-art" content/images
