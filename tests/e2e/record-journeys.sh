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

rec $here/journey-ember.txt 2 'until "createCount90" 200' @journey-steps/erase-and-dissolve.txt "$continue" 2 2 \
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

rec $here/journey-chinese.txt --args "--device-language ChineseSimplified" 1 "$continue" 2 2 'until "ReLoadEngine" 10;until "Orvo注册Android返回键委托" 10;until "当前结局：G_END2" 10'
header $here/journey-chinese.txt "The whole game in Simplified Chinese (the device language picks it on the first launch): wait
with Morwen, let her lead, keep the lantern burning. Recorded by record-journeys.sh."
