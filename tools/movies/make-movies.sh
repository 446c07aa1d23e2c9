#!/usr/bin/env bash
# Makes the demo's movies: small WebM files (VP8 picture, Vorbis sound) whose frames the picture
# generator draws (veyra-art --movie) and whose sound track the synthesiser writes
# (veyra-audio --movie), encoded by Debian's ffmpeg with one thread and bit-exact flags, so running
# it again gives the same files.
#
#   tools/movies/make-movies.sh [OUT_DIR [BUILD_DIR]]      default: content/movies, build/release
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../content/movies}"
build="${2:-$here/../../build/release}"
art="$build/tools/art/veyra-art"
audio="$build/tools/audio/veyra-audio"
for tool in "$art" "$audio"; do
  [[ -x "$tool" ]] || { echo "make-movies: $tool is not built (scripts/make-assets.sh builds it)" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "make-movies: needs ffmpeg (apt-get install -y ffmpeg)" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line a movie: NAME SECONDS FPS WIDTH HEIGHT.
"$art" --movies | while read -r name seconds fps width height; do
  # The sound ends a little before the picture, so the file lasts exactly its frames (the story
  # waits for the movie's length, and a last audio packet would stretch it).
  "$audio" --movie "$name" "$(awk -v s="$seconds" 'BEGIN { print s - 0.1 }')" "$work/$name.wav"
  "$art" --movie "$name" |
    ffmpeg -hide_banner -loglevel error -y -threads 1 \
      -f rawvideo -pix_fmt rgb24 -s "${width}x${height}" -r "$fps" -i - \
      -i "$work/$name.wav" \
      -map 0:v -map 1:a -t "$seconds" \
      -c:v libvpx -pix_fmt yuv420p -b:v 160k -deadline good -cpu-used 0 -threads 1 -g 30 -auto-alt-ref 0 \
      -c:a libvorbis -b:a 32k -ac 1 \
      -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
      "$out/$name.webm"
  echo "$out/$name.webm: $seconds s, ${width}x${height}, $(stat -c %s "$out/$name.webm") bytes"
done
