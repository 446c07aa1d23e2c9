#!/usr/bin/env bash
# The picture generator redraws every committed picture byte for byte, at the size the game lays it
# out for, and writes nothing it does not own.
#   ArtRegeneratesTest.sh VEYRA_ART CONTENT_IMAGES_DIR
set -uo pipefail
art="$1"
images="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$art" "$work" >"$work.log" 2>&1 || { fail "the generator failed:"; cat "$work.log"; }
rm -f "$work.log"

# path | width | height   (every picture the generator owns)
expected="
Backgrounds/Forest|960|540
Backgrounds/Title|960|540
Title/bg0|960|540
Title/bg1|960|540
Title/bg2|960|540
Title/bg3|960|540
Title/eye0|640|320
Title/eye1|640|320
Title/eye2|640|320
Title/eye3|640|320
Characters/Kai|480|960
Characters/Morwen|480|960
Backgrounds/MainBackground/diary4|960|540
Localization/en/Backgrounds/MainBackground/diary4|960|540
Localization/ja/Backgrounds/MainBackground/diary4|960|540
Localization/zh-HK/Backgrounds/MainBackground/diary4|960|540"

# Width and height from the IHDR chunk: big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d|%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

while IFS='|' read -r path width height; do
  [[ -z "$path" ]] && continue
  made="$work/$path.png"
  committed="$images/$path.png"
  [[ -f "$made" ]] || { fail "$path: not generated"; continue; }
  [[ -f "$committed" ]] || { fail "$path: not committed (run scripts/make-art.sh)"; continue; }
  cmp -s "$made" "$committed" || fail "$path: the committed file differs from the generator's (run scripts/make-art.sh)"
  size="$(png_size "$committed")"
  [[ "$size" == "$width|$height" ]] || fail "$path: ${size/|/x}, expected ${width}x${height}"
  bytes=$(stat -c %s "$committed")
  (( bytes < 100000 )) || fail "$path: $bytes bytes, keep each picture under 100 KB"
done <<<"$expected"

# Nothing beyond the list: a picture added to the generator needs its size here too.
while IFS= read -r file; do
  rel="${file#"$work/"}"; rel="${rel%.png}"
  grep -qx "$rel|.*" <<<"$expected" || fail "$rel: generated but not in this test's list"
done < <(find "$work" -type f)

# A second run draws the same bytes (no clock, no unseeded randomness).
mkdir -p "$work/again"
"$art" "$work/again" >/dev/null 2>&1
for f in Backgrounds/Forest Title/bg2 Characters/Morwen; do
  cmp -s "$work/$f.png" "$work/again/$f.png" || fail "$f: two runs differ"
done

(( failures == 0 )) && echo "all pictures regenerate identically"
exit $(( failures > 0 ))
