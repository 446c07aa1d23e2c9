#!/usr/bin/env bash
# The movie script rebuilds every committed movie byte for byte from the generators' frames and
# sound; each has a picture and a sound track and lasts as long as its description says.
#   MoviesRegenerateTest.sh MAKE_MOVIES BUILD_DIR CONTENT_MOVIES_DIR     (exit 77: skipped)
set -uo pipefail
script="$1"
build="$2"
movies="$3"
for tool in ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (apt-get install -y ffmpeg)"; exit 77; }
done
[[ -x "$build/tools/audio/veyra-audio" ]] || { echo "SKIP: veyra-audio is not built (it needs libvorbis-dev)"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bash "$script" "$work" "$build" >"$work.log" 2>&1 || { fail "the movie script failed:"; cat "$work.log"; }
rm -f "$work.log"

for name in ED FakeED VocalConcert_CN VocalConcert_JA; do
  committed="$movies/$name.webm"
  [[ -f "$work/$name.webm" ]] || { fail "$name: not made"; continue; }
  [[ -f "$committed" ]] || { fail "$name: not committed (run scripts/make-assets.sh)"; continue; }
  cmp -s "$work/$name.webm" "$committed" || fail "$name: the committed file differs from the script's (run scripts/make-assets.sh)"
  streams="$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$committed" | sort | tr '\n' ' ')"
  [[ "$streams" == "audio video " ]] || fail "$name: streams '$streams', expected a picture and a sound track"
  # The story waits for the description's length; the file must not end early or run on.
  described="$(grep -o '"seconds": *[0-9.]*' "$movies/$name.json" | grep -o '[0-9.]*$')"
  actual="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$committed")"
  awk -v a="$actual" -v d="$described" 'BEGIN { exit !(a - d < 0.1 && d - a < 0.1) }' ||
    fail "$name: lasts $actual s, its description says $described s"
  bytes=$(stat -c %s "$committed")
  (( bytes < 200000 )) || fail "$name: $bytes bytes, keep each movie under 200 KB"
  # Shown full screen: a smaller picture is stretched soft.
  size="$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x "$committed")"
  width="${size%x*}"
  height="${size#*x}"
  (( width >= 640 && height >= 360 )) || fail "$name: ${size} pixels, make movies at least 640x360"
done

(( failures == 0 )) && echo "all movies regenerate identically"
exit $(( failures > 0 ))
