#!/usr/bin/env bash
# Sets everything up and plays the game on the demo content. Extra arguments go to veyra
# (for example --platform ios, --device-language ChineseSimplified, --verbose). Builds quietly: the
# build's own output is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build_log="build/play-build.log"
mkdir -p build
echo "building veyra…" >&2
if ! { cmake --preset release && cmake --build --preset release --target veyra; } >"$build_log" 2>&1; then
  cat "$build_log" >&2
  echo "the build failed; its whole output is above and in $build_log" >&2
  exit 1
fi
exec build/release/veyra --content content "$@"
