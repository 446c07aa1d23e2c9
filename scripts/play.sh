#!/usr/bin/env bash
# Sets everything up and plays the game on the demo content. Extra arguments go to veyra
# (for example --window, --platform ios, --device-language ChineseSimplified).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target veyra
exec build/release/veyra --content content "$@"
