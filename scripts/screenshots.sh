#!/usr/bin/env bash
# Takes the README's screenshots of the demo in the window: the title screen and a line of the
# story, written to docs/images/. Runs under Xvfb when no display is set (a 1920 × 1080 screen,
# so the pictures are taken at full size) and draws with SDL's software renderer, so the pictures
# are the same on every machine. Builds the release preset first when veyra-window is missing.
#   scripts/screenshots.sh            # both pictures
#   WIDTH=1280 HEIGHT=720 scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
width="${WIDTH:-1920}"
height="${HEIGHT:-1080}"
out="docs/images"
if [[ ! -x build/release/veyra-window ]]; then
  cmake --preset release >/dev/null && cmake --build --preset release --target veyra veyra-window -j5 >/dev/null
fi
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The story's words change; the script follows what the game logs (a panel shown, a line printed),
# not the words. The first line is caught once it has been printed whole and the reader's panel
# has settled; the title once its menu has faded in.
cat >"$work/input.txt" <<SCRIPT
resize $width $height
until "Panel shown: TitleMenu" 10
frames 90
screenshot "$PWD/$out/title.png"
click /UI/ModalUI/TitleMenu/NewGame
until "Printed: " 10
key Return
until "Printed: " 10
frames 60
screenshot "$PWD/$out/story.png"
quit
SCRIPT

command=(env VEYRA_SOFTWARE_RENDERER=1 SDL_AUDIODRIVER=dummy build/release/veyra --window --content content
         --data "$work/data" --input "$work/input.txt" --log "$work/veyra.log")
if [[ -n "${DISPLAY:-}" ]]; then
  "${command[@]}"
else
  command -v xvfb-run >/dev/null || { echo "screenshots: no display and no xvfb-run (scripts/deps.sh installs it)" >&2; exit 1; }
  xvfb-run -a -s "-screen 0 ${width}x${height}x24" "${command[@]}"
fi
echo "screenshots: wrote $out/title.png and $out/story.png" >&2
