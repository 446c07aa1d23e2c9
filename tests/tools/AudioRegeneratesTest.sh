#!/usr/bin/env bash
# The synthesiser writes every committed music loop and sound effect byte for byte, each as long as
# the game expects, and nothing it does not own.
#   AudioRegeneratesTest.sh VEYRA_AUDIO CONTENT_AUDIO_DIR     (exit 77: skipped)
set -uo pipefail
tool="$1"
audio="$2"
if [[ -z "$tool" || ! -x "$tool" ]]; then
  echo "SKIP: veyra-audio is not built (it needs libvorbis' encoder: apt-get install -y libvorbis-dev)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$tool" "$work/out" >"$work/log" 2>&1 || { fail "the synthesiser failed:"; cat "$work/log"; }

# file | seconds (music: the loop; effects: what headless runs wait)
expected="
Music/Title.ogg|26.667
Music/Rain.ogg|20.000
Music/Hearth.ogg|22.857
Music/Festival.ogg|17.143
Music/Storm.ogg|21.818
Music/Dawn.ogg|20.571
Music/Ember.ogg|20.000
Music/Morning.ogg|20.000
Music/Thanks.ogg|25.263
Sfx/Click.wav|0.200
Sfx/Thunder.wav|3.000
Sfx/Door.wav|1.200
Sfx/Bell.wav|3.000
Sfx/Page.wav|0.600
Sfx/Steps.wav|1.600
Sfx/Chime.wav|1.500
Sfx/Wind.wav|3.000
Sfx/Fire.wav|2.000"

# A WAV's length as the game reads it: data bytes over the byte rate (this tool writes the
# 44-byte canonical header).
wav_seconds() { od -An -tu4 -j28 -N4 "$1" | awk -v bytes="$(od -An -tu4 -j40 -N4 "$1")" '{ printf "%.3f", bytes / $1 }'; }
# An Ogg Vorbis file's length: the last page's granule position over the sample rate of the
# identification header.
ogg_seconds() {
  local rate granule last
  rate=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  last=$(LC_ALL=C grep -obUa "OggS" "$1" | tail -1 | cut -d: -f1)
  granule=$(od -An -tu8 -j$((last + 6)) -N8 "$1" | tr -d ' ')
  awk -v g="$granule" -v r="$rate" 'BEGIN { printf "%.3f", g / r }'
}

while IFS='|' read -r file seconds; do
  [[ -z "$file" ]] && continue
  made="$work/out/$file"
  committed="$audio/$file"
  [[ -f "$made" ]] || { fail "$file: not synthesised"; continue; }
  [[ -f "$committed" ]] || { fail "$file: not committed (run scripts/make-assets.sh)"; continue; }
  cmp -s "$made" "$committed" || fail "$file: the committed file differs from the synthesiser's (run scripts/make-assets.sh)"
  if [[ "$file" == *.wav ]]; then length="$(wav_seconds "$committed")"; else length="$(ogg_seconds "$committed")"; fi
  [[ "$length" == "$seconds" ]] || fail "$file: $length s, expected $seconds s"
  bytes=$(stat -c %s "$committed")
  (( bytes < 100000 )) || fail "$file: $bytes bytes, keep each clip under 100 KB"
  # Heard, not silent: the synthesiser normalises every clip to a peak between half and nine tenths
  # of full scale. Ogg needs a decoder; without ffmpeg only the WAVs are checked.
  peak=""
  if [[ "$file" == *.wav ]]; then
    peak=$(od -An -v -td2 -w2 -j44 "$committed" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > p) p = v } END { print p + 0 }')
  elif command -v ffmpeg >/dev/null; then
    peak=$(ffmpeg -nostdin -hide_banner -loglevel error -i "$committed" -f s16le -ac 1 - | od -An -v -td2 -w2 | awk '{ v = $1 < 0 ? -$1 : $1; if (v > p) p = v } END { print p + 0 }')
  fi
  [[ -z "$peak" ]] || (( peak > 12000 && peak < 32000 )) || fail "$file: peak $peak of 32767, expected a normalised clip (silent or clipping?)"
  # A stand-in beside a real clip would never be read (the real one is found first) and misleads.
  [[ ! -f "$audio/${file%.*}.json" ]] || fail "${file%.*}.json: a stand-in beside the real clip"
done <<<"$expected"

while IFS= read -r f; do
  rel="${f#"$work/out/"}"
  grep -q "^$rel|" <<<"$expected" || fail "$rel: synthesised but not in this test's list"
done < <(find "$work/out" -type f)

"$tool" "$work/again" >/dev/null 2>&1
for f in Music/Festival.ogg Sfx/Thunder.wav; do
  cmp -s "$work/out/$f" "$work/again/$f" || fail "$f: two runs differ"
done

(( failures == 0 )) && echo "all clips regenerate identically"
exit $(( failures > 0 ))
