#!/usr/bin/env bash
# The build refuses an include up a group of folders (cmake/folders.txt): a file compiled with the
# flags of a group's source does not find a header of a group above, and does find one of its own
# group and of the groups below (so the refusal is the include root's, not a broken command).
#   GroupIncludeRootsTest.sh BUILD_DIR
set -uo pipefail
build_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# source whose flags are used | header | found (yes) or refused (no)
while IFS='|' read -r source header found; do
  echo "#include \"$header\"" >"$work/probe.cpp"
  if ! python3 - "$build_dir/compile_commands.json" "$source" "$work/probe.cpp" >"$work/command" <<'EOF'; then
import json, shlex, sys
commands, source, probe = sys.argv[1:]
for entry in json.load(open(commands)):
    if entry["file"].endswith("/src/" + source):
        args = shlex.split(entry["command"])
        out, skip = [], False
        for a in args:
            if skip:
                skip = False
            elif a in ("-o", "-c"):
                skip = True
            elif a.endswith("ccache"):
                pass
            else:
                out.append(a)
        print(entry["directory"])
        print(shlex.join(out + ["-fsyntax-only", probe]))
        sys.exit(0)
sys.exit(1)
EOF
    echo "FAIL: no compile command for src/$source"; failures=1; continue
  fi
  directory="$(sed -n 1p "$work/command")"
  if (cd "$directory" && eval "$(sed -n 2p "$work/command")") >"$work/out" 2>&1; then result=yes; else result=no; fi
  if [ "$result" != "$found" ]; then
    echo "FAIL: src/$source including $header: expected found=$found, got found=$result"; cat "$work/out"
    failures=1
  elif [ "$found" = no ] && ! grep -qF "$header" "$work/out"; then
    echo "FAIL: src/$source including $header failed for another reason:"; cat "$work/out"; failures=1
  fi
done <<'CASES'
saves/SaveData.cpp|title/TitleMenu.h|no
saves/SaveData.cpp|app/AndroidManager.h|no
saves/SaveData.cpp|notices/NoticeService.h|yes
input/GlobalInput.cpp|gallery/CustomCGGalleryPanel.h|no
input/GlobalInput.cpp|saves/SaveData.h|yes
settings/GameSettingsMenu.cpp|app/GameBoot.h|no
settings/GameSettingsMenu.cpp|title/TitleMenu.h|yes
platform/script/state/StateManager.cpp|platform/script/ui/UIManager.h|no
platform/script/state/StateManager.cpp|platform/script/ScriptEngine.h|yes
platform/script/ScriptEngine.cpp|platform/script/printers/TextPrinterManager.h|no
platform/script/ui/UIManager.cpp|platform/script/player/ScriptPlayer.h|no
platform/script/ui/UIManager.cpp|platform/script/state/StateManager.h|yes
platform/script/player/ScriptPlayer.cpp|platform/script/printers/TextPrinterManager.h|yes
CASES
exit $failures
