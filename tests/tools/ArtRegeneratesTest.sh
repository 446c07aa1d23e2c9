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
Backgrounds/MainBackground/diary4|960|540
Localization/en/Backgrounds/MainBackground/diary4|960|540
Localization/ja/Backgrounds/MainBackground/diary4|960|540
Localization/zh-HK/Backgrounds/MainBackground/diary4|960|540
UI/Button|300|80
UI/ButtonWide|400|48
UI/ButtonSmall|100|60
UI/DialoguePanel|960|160
UI/NamePlate|200|32
UI/Settings/Background|960|540
UI/Slider/Background|320|24
UI/Slider/Fill|320|24
UI/Slider/Handle|48|48
UI/Toggle/Background|48|48
UI/Toggle/Checkmark|48|48
UI/Gallery/Locked|384|216
UI/Gallery/Loading|384|216
UI/Gallery/MovieLock|384|216
UI/Gallery/Movie_ED|384|216
UI/Gallery/Movie_FakeED|384|216
UI/Gallery/Movie_VocalConcert_CN|384|216
UI/Gallery/Movie_VocalConcert_JA|384|216
MiniGames/EraseMask|512|288
MiniGames/EraseSign|512|288
MiniGames/Lantern|640|360
MiniGames/Oven|128|128
MiniGames/Target|180|80
MiniGames/Good|96|48
MiniGames/Miss|96|48
MiniGames/Perfect|96|48"
for place in Cabin Shrine Lake Village BellTower Dawn Ember Morning; do expected+=$'\n'"Backgrounds/$place|960|540"; done
# The busts and their faces (the story names exactly these).
for who in Kai Morwen Sela; do
  for face in "" _Smile _Sad _Surprised; do expected+=$'\n'"Characters/$who$face|480|960"; done
done
# The gallery's CGs: id and number of variants; the endings' two live with the backgrounds.
for cg in cg01:2 cg02:5 cg03:1 cg04:9 cg05:2 cg06:2 cg07:4 cg08:1 cg09:7 cg10:3 cg11:6 cg12:4; do
  id="${cg%%:*}"; folder=Unlockables/CG
  [[ "$id" == cg11 || "$id" == cg12 ]] && folder=Backgrounds/MainBackground/CG
  for ((v = 1; v <= ${cg##*:}; v++)); do expected+=$'\n'"$folder/${id}_$v|960|540"; done
done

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
