#!/usr/bin/env bash
# Records the journeys to the endings again (tests/e2e/journey-*.txt) after the story changed:
# each plays from a fresh data folder, reading every line, with the picks and the mini-game moves
# given here. Run from the repository's root after building the release preset.
set -euo pipefail
cd "$(dirname "$0")/../.."
rec() { python3 tests/e2e/record-journey.py "$@"; }
here=tests/e2e
continue='until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;click /UI/ModalUI/TitleMenu/EnterGame'

header() {  # header FILE TEXT: the journey's own comment on top
  { printf '%s\n' "$2" | sed 's/^/# /'; cat "$1"; } > "$1.new" && mv "$1.new" "$1"
}

rec $here/journey-dawn.txt 1 "$continue" 1 1 'until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;until "当前结局：G_END1" 10;wait 62'
header $here/journey-dawn.txt "The first ending from a fresh data folder: wait with Morwen, continue after the first night's
save, take her hand, ring the bell. The title then shows the dawn, and one polling pass reports
the achievements to the game service. Recorded by record-journeys.sh."

rec $here/journey-ember.txt 2 'until "createCount100" 200' @journey-steps/erase-and-dissolve.txt "$continue" 2 2 \
    'until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;until "当前结局：G_END2" 10;wait 62'
header $here/journey-ember.txt "The second ending from a fresh data folder: go back inside and play the three mini-games (the
lantern game left alone, the sign rubbed clean, which strikes Morwen's name out until Kai says it
again, the slider pushed to the top), let her lead, keep the lantern burning. Recorded by
record-journeys.sh."

rec $here/journey-morning.txt 1 "$continue" 1 1 @journey-steps/second-playthrough.txt \
    'until "Panel shown: BackLogFake" 5;click /UI/ModalUI/BackLogFake/Close' 3 \
    'until "Choices: " 5;choose 1;until "Choice vanished: Goodbye, rain (1 of 3)" 1;choose 2;choose 3' \
    'until "Panel shown: Point" 5;click /UI/Point/Button;click /UI/Point/Button;click /UI/Point/Button' \
    "$continue" 'until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;until "当前结局：G_END3" 10;wait 62'
header $here/journey-morning.txt "The third ending and the morning after: the first ending, then a second playthrough that skips
what was read by holding the screen and says her name at the top of the tower (locked before any
ending); the fake backlog, the all-select and vanishing choices, the fake credits, the repeated
press; the save at the end, and continuing from the title plays the morning after. Recorded by
record-journeys.sh."

rec $here/quit-mid-story.txt 1 'until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;click /UI/ModalUI/TitleMenu/Exit'
header $here/quit-mid-story.txt "A player reads the first night, which ends with a save and the title, and quits from the title;
continue-after-relaunch.txt is the next launch. Recorded by record-journeys.sh."

# The shorter runs that share the journeys' opening: both ways to where they meet, and the
# presentation up to the tower (with waits for the effects and the concert's subtitle, which the
# window's screenshots follow).
python3 - <<'PY'
import os
os.chdir("tests/e2e")
def body(path):
    return [l for l in open(path, encoding="utf-8").read().split("\n") if l and not l.startswith("#")]
def upto(lines, text):
    for i, line in enumerate(lines):
        if text in line:
            return lines[:i + 1]
    raise SystemExit("no line with " + text)
def write(path, header, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join("# " + h + "\n" for h in header.split("\n")) + "\n".join(lines) + "\n")
dawn, ember = body("journey-dawn.txt"), body("journey-ember.txt")
# After an ending a movie can be skipped: the third ending's movie is, from the prompt a key shows.
morning = open("journey-morning.txt", encoding="utf-8").read().split("\n")
at = [i for i, line in enumerate(morning) if line.startswith('until "Printed: On the water, every paper lantern')][0] + 2
if not morning[at].startswith("until \"Movie: play 'ED'"):
    morning[at:at] = ["until \"Movie: play 'ED'\" 3", "key Space", 'until "Skip prompt shown" 1', "key Escape",
                      'until "SKIP" 1', "until \"Movie: stop 'ED'\" 1"]
    open("journey-morning.txt", "w", encoding="utf-8").write("\n".join(morning))
write("branch-wait.txt", "Read the prologue, wait with Morwen, and read on to where both branches meet.\n"
      "The run starts on the title screen; a new game begins the story. Written by record-journeys.sh.",
      upto(dawn, "Printed: Morwen: You stayed"))
write("branch-inside.txt", "Read the prologue, go back inside and play the mini-games: the lantern game left alone, the sign\n"
      "rubbed clean (which erases the heroine's name from here on), the slider pushed to the top; then\n"
      "read on to where both branches meet. Written by record-journeys.sh.",
      upto(ember, "Printed: <sprite=0>: You stayed"))
after = {
    'until "Printed: Kai: Look at the sky."': ['until "Effect: flashInOut start (in 0.5 s, out 0.3 s)" 2',
        'until "Effect: flashInOut end (alpha 0)" 2', 'until "Effect: rgbShiftIn end (_R_Offset_X 0.02, _B_Offset_X -0.02)" 3'],
    'until "Printed: Morwen: Everything is splitting apart."': [
        'until "Effect: rgbShiftOut end (_R_Offset_X 0, _B_Offset_X 0, image off)" 2'],
    'until "Printed: Kai: Listen. The concert is starting."': ['until "VocalConcert Subtitle Play Suc!!!" 5',
        "until \"Movie: play 'VocalConcert_CN' (640x360\" 1", 'until "Subtitle: Sing until the rain stops." 3'],
}
out, pending = [], []
for line in dawn:
    out.append(line)
    if line == "key Return" and pending:
        out += pending
        pending = []
    for start, extra in after.items():
        if line.startswith(start):
            pending = extra
    if line.startswith('until "Printed: Morwen: That isn\'t the question the lantern asks.'):
        out += ["key Return", 'until "Choice locked: Say her name" 5',
                'until "Choices: 1) Ring the bell | 2) Keep the lantern burning | 3) Say her name" 2', "quit"]
        break
# The gallery run keeps its own checks before and after the second ending's journey.
gallery = open("gallery-before-and-after-an-ending.txt", encoding="utf-8").read().split("\n")
start = gallery.index("click /UI/ModalUI/TitleMenu/NewGame") + 1
last = lambda lines, text: len(lines) - 1 - lines[::-1].index(text)
end = last(gallery, 'until "ReLoadEngine" 10')
middle = ember[ember.index("click /UI/ModalUI/TitleMenu/NewGame") + 1:last(ember, 'until "ReLoadEngine" 10')]
with open("gallery-before-and-after-an-ending.txt", "w", encoding="utf-8") as f:
    f.write("\n".join(gallery[:start] + middle + gallery[end:]))
write("story-presentation.txt", "The story's presentation on a first playthrough, in English: the screen effects at the shrine gate\n"
      "start and end, the concert plays in the voice language's version (Chinese) with English subtitles,\n"
      "and at the top of the tower the third way is shown locked before any ending. Written by\n"
      "record-journeys.sh.", out)
PY

rec $here/journey-chinese.txt --args "--device-language ChineseSimplified" 1 "$continue" 1 1 \
    'until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;until "当前结局：G_END1" 10'
header $here/journey-chinese.txt "The whole game in Simplified Chinese (the device language picks it on the first launch): wait
with Morwen, take her hand, ring the bell. Recorded by record-journeys.sh."

# The save fixtures hold the first night's save as the game writes it, so that continuing from them
# resumes at the line after it: one broken off inside its picture, one with no game state at all.
work=$(mktemp -d)
build/release/veyra --content content --data "$work" --log "$work/log" --input $here/quit-mid-story.txt >/dev/null 2>&1
python3 - "$work/Saves/1.json" <<'PY'
import re, sys
slot = open(sys.argv[1]).read()
key = '"thumbnailBase64":"'
open("tests/e2e/saves/damaged-after-picture.json", "w").write(slot[:slot.index(key) + len(key)] + "iVBORw0KGgoAAAANSUhEUgAA")
spot = re.search(r'"playbackSpot":\{[^}]*\}', slot).group(0)
open("tests/e2e/saves/unrepairable.json", "w").write('{"customStates":{},' + spot + "}")
PY
rm -rf "$work"
