#!/usr/bin/env bash
# The layer check passes the tree as it is and fails, naming the line, on each kind of upward include
# planted in a copy of it.
set -uo pipefail
source_dir="$1"
check="$source_dir/scripts/check-layers.sh"
graph="$source_dir/scripts/folder-graph.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

"$check" "$source_dir/src" >"$work/out" 2>&1 || { echo "FAIL: the tree itself is refused:"; cat "$work/out"; failures=1; }
# The folders of the engine and of the game form no cycle.
python3 "$graph" cycles "$source_dir/src" >"$work/out" 2>&1 || { echo "FAIL: the folders have cycles:"; cat "$work/out"; failures=1; }

# file | planted include | what the message must say
while IFS='|' read -r file include expected; do
  rm -rf "$work/src" && cp -r "$source_dir/src" "$work/src"
  echo "#include \"$include\"" >>"$work/src/$file"
  if "$check" "$work/src" >"$work/out" 2>&1; then
    echo "FAIL: $file including $include was accepted"; failures=1
  elif ! grep -qF "$expected" "$work/out"; then
    echo "FAIL: $file including $include: expected \"$expected\" in:"; cat "$work/out"; failures=1
  fi
done <<'CASES'
platform/core/Log.cpp|app/GameBoot.h|platform/core/Log.cpp:
platform/core/World.h|platform/async/Scheduler.h|the platform/core layer may not include the platform/async layer
platform/ui/Image.cpp|platform/script/ScriptEngine.h|the platform/ui layer may not include the engine layer
platform/scene/SceneLoader.cpp|progress/GameEnd.h|the engine layer may not include the game's progress/
saves/SaveData.cpp|app/AndroidManager.h|the game's saves/ may not include the game's app/
progress/GameEnd.cpp|app/GameBoot.h|the game's progress/ may not include the game's app/
app/GameBoot.cpp|frontend/common/CommandLine.h|the game's app/ may not include the frontend/common layer
frontend/common/LogFile.cpp|frontend/headless/TerminalPlay.h|the frontend/common layer may not include the frontend/headless layer
frontend/headless/HeadlessRunner.cpp|frontend/desktop/DesktopRunner.h|the frontend/headless layer may not include the frontend/desktop layer
progress/GameEnd.cpp|../app/GameBoot.h|never with ".."
saves/SaveData.cpp|title/TitleMenu.h|the game's saves/ may not include the game's title/ (veyra_game_play, a group above
input/GlobalInput.cpp|title/TitleMenu.h|the game's input/ may not include the game's title/ (veyra_game_play, above it in its group
platform/script/ScriptEngine.cpp|platform/script/ui/UIManager.h|the engine's platform/script/ may not include the engine's platform/script/ui/
platform/script/state/StateManager.cpp|platform/script/player/ScriptPlayer.h|the engine's platform/script/state/ may not include the engine's platform/script/player/
CASES

# An include up the order is a cycle once the folder above includes the one below, and the cycle
# list names it.
rm -rf "$work/src" && cp -r "$source_dir/src" "$work/src"
echo '#include "title/TitleMenu.h"' >>"$work/src/saves/SaveData.cpp"
if python3 "$graph" cycles "$work/src" >"$work/out" 2>&1; then
  echo "FAIL: saves/ including title/ made no cycle"; failures=1
elif ! grep -qF "saves -> title  saves/SaveData.cpp:" "$work/out"; then
  echo "FAIL: the cycle list does not name saves/SaveData.cpp:"; cat "$work/out"; failures=1
fi

# A folder that cmake/folders.txt does not place is refused by name.
for folder in weather platform/script/weather; do
  rm -rf "$work/src" && cp -r "$source_dir/src" "$work/src"
  mkdir -p "$work/src/$folder" && echo '#include "saves/SaveData.h"' >"$work/src/$folder/Rain.cpp"
  if "$check" "$work/src" >"$work/out" 2>&1; then
    echo "FAIL: an unplaced folder $folder/ was accepted"; failures=1
  elif ! grep -qF "$folder/: on no line of cmake/folders.txt" "$work/out"; then
    echo "FAIL: $folder/ unplaced: expected it named in:"; cat "$work/out"; failures=1
  fi
done
exit $failures
