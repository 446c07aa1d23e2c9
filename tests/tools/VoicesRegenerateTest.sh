#!/usr/bin/env bash
# The voice generator speaks every committed voice clip again byte for byte, writes nothing else
# into the audio folder, and keeps each clip small. Skips (status 77) where espeak-ng is missing.
#   VoicesRegenerateTest.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"
if ! command -v espeak-ng >/dev/null; then
  echo "SKIP: espeak-ng is not installed (scripts/deps.sh installs it)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

python3 "$source_dir/tools/voices/make-voices.py" "$work" >"$work/list" 2>&1 || { fail "the generator failed:"; cat "$work/list"; }
made=$(cd "$work" && find . -name '*.wav' | sort)
committed=$(cd "$source_dir/content/audio" && find . -name '*.wav' -path '*Voice/*' | sort)
[[ "$made" == "$committed" ]] || fail "the generator writes other clips than the committed ones:
$(diff <(echo "$committed") <(echo "$made"))"
[[ -n "$made" ]] || fail "no clip was written"
for clip in $made; do
  [[ -f "$source_dir/content/audio/$clip" ]] || continue
  cmp -s "$work/$clip" "$source_dir/content/audio/$clip" || fail "$clip differs from what the generator speaks"
  size=$(stat -c %s "$work/$clip")
  (( size < 131072 )) || fail "$clip is $size bytes (more than 128 KB)"
  [[ "$(head -c 4 "$work/$clip")" == "RIFF" ]] || fail "$clip is not a WAV file"
done
# Run twice: the same bytes.
python3 "$source_dir/tools/voices/make-voices.py" "$work/again" >/dev/null 2>&1
diff -r -q "$work/Voice" "$work/again/Voice" >/dev/null || fail "two runs disagree"
if (( failures )); then exit 1; fi
echo "every voice clip regenerates byte for byte"
