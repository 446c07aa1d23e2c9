#!/usr/bin/env bash
# Regenerates every generated asset of the demo: the pictures (content/images, tools/art), the music
# and sound effects (content/audio/Music and Sfx, tools/audio) and the movies (content/movies,
# tools/movies). Each tool writes only the files it owns. Commit the result.
#
#   scripts/make-assets.sh [PRESET]      default preset: release
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-release}"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target veyra-art veyra-audio -j5
"build/$preset/tools/art/veyra-art" content/images
"build/$preset/tools/audio/veyra-audio" content/audio
tools/movies/make-movies.sh content/movies "build/$preset"
