#!/usr/bin/env bash
# Makes the demo's placeholder movies: small WebM files (VP8 picture, Vorbis tone) drawn by ffmpeg's
# own test sources, so no outside media goes into the game. Bit-exact flags keep a rebuild from
# changing the committed files. Needs Debian's ffmpeg (apt-get install -y ffmpeg).
#
#   tools/movies/make-movies.sh [OUT_DIR]      default: content/movies
set -euo pipefail

out="${1:-$(dirname "$0")/../../content/movies}"
mkdir -p "$out"

# name seconds width height tone-Hz colour
movies=(
  "ED 6 320 180 440 0x203050"
  "FakeED 4 320 180 330 0x302020"
  "VocalConcert_CN 5 320 180 523 0x203020"
  "VocalConcert_JA 5 320 180 587 0x302030"
)

for entry in "${movies[@]}"; do
  read -r name seconds width height tone colour <<<"$entry"
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "color=c=${colour}:s=${width}x${height}:r=15:d=${seconds},drawbox=x='mod(t*60,${width})':y=0:w=16:h=${height}:color=white@0.8:t=fill" \
    -f lavfi -i "sine=frequency=${tone}:sample_rate=22050:duration=${seconds}" \
    -map 0:v -map 1:a -t "${seconds}" \
    -c:v libvpx -b:v 96k -deadline good -cpu-used 0 -threads 1 -g 30 -auto-alt-ref 0 \
    -c:a libvorbis -b:a 32k -ac 1 \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
    "$out/${name}.webm"
  echo "$out/${name}.webm: ${seconds} s, ${width}x${height}"
done
