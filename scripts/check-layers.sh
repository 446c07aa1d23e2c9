#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or, inside the engine and the
# game, of a folder above its own. The build enforces the same with one include root per layer and
# per group of folders (cmake/Layers.cmake); this says it in words, without a build, and also covers
# what the build cannot see (the order of the folders inside a group, "../" includes).
#
#   scripts/check-layers.sh [SOURCE_ROOT]     (default: src)
#
# Layers, bottom up; each may include itself and what its line names:
#   platform/core
#   platform/async    core
#   platform/ui       core
#   platform/tween    core ui
#   platform/media    core ui
#   platform/bridge   core async
#   engine            the platform/script and platform/scene folders: every platform layer
#   game              every other folder of src/: the platform, the engine, the game
#                     (inside the engine and the game the folders are in an order of their own,
#                     cmake/folders.txt: a folder includes only folders listed before it there;
#                     scripts/folder-graph.py checks it)
#   frontend/common   everything below; frontend/headless: common and itself; frontend/desktop:
#                     common, headless (it runs the headless loop and input-script driver) and itself;
#                     frontend/web: common, headless, desktop (the browser build is the window's
#                     front end with its own page and movie decoder) and itself
set -euo pipefail
root="${1:-$(dirname "$0")/../src}"
[ -d "$root" ] || { echo "check-layers: no source folder '$root'" >&2; exit 2; }

find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' 2>/dev/null |
  awk -v root="$root/" '
    function layer(path,   top) {
      if (path ~ /^platform\/(script|scene)(\/|$)/) return "engine"
      if (path ~ /^platform\//) { split(path, p, "/"); return "platform/" p[2] }
      if (path ~ /^frontend\//) { split(path, p, "/"); return (p[2] ~ /\./) ? "frontend/main" : "frontend/" p[2] }
      return "game"
    }
    function name(l, dir) { return l == "game" ? "the game'"'"'s " dir "/" : "the " l " layer" }
    function allowed(from, to) {
      if (from == to) return 1   # the order inside the engine and the game: folder-graph.py below
      if (from == "platform/core") return 0
      if (from == "platform/async" || from == "platform/ui") return to == "platform/core"
      if (from == "platform/tween" || from == "platform/media") return to == "platform/core" || to == "platform/ui"
      if (from == "platform/bridge") return to == "platform/core" || to == "platform/async"
      if (from == "engine") return to ~ /^platform\//
      if (from == "game") return to ~ /^platform\// || to == "engine"
      if (from == "frontend/common") return to !~ /^frontend\//
      if (from == "frontend/main") return 1
      if (from == "frontend/desktop") return to !~ /^frontend\// || to == "frontend/common" || to == "frontend/headless"
      if (from == "frontend/web") return to !~ /^frontend\// || to == "frontend/common" || to == "frontend/headless" || to == "frontend/desktop"
      return to !~ /^frontend\// || to == "frontend/common"
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      rel = file; sub("^" root, "", rel); sub(/^\.\//, "", rel)
      split(rel, a, "/"); split(inc, b, "/")
      if (inc ~ /(^|\/)\.\.(\/|$)/) {
        printf "%s:%s: includes \"%s\": name headers from the source root, never with \"..\"\n", rel, line, inc
        bad = 1; next
      }
      if (inc !~ /\//) next   # a header beside the file (tests, generated code)
      from = layer(rel); to = layer(inc)
      if (!allowed(from, to)) {
        printf "%s:%s: includes \"%s\": %s may not include %s\n", rel, line, inc, name(from, a[1]), name(to, b[1])
        bad = 1
      }
    }
    END { exit bad }
  ' || layers=1
python3 "$(dirname "$0")/folder-graph.py" check "$root" || folders=1
[ -n "${layers:-}" ] &&
  echo "check-layers: an include points up a layer (see the layer list at the top of scripts/check-layers.sh)" >&2
[ -n "${folders:-}" ] &&
  echo "check-layers: an include points up the order of the folders (cmake/folders.txt)" >&2
[ -z "${layers:-}${folders:-}" ]
