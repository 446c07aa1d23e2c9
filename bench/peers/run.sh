#!/usr/bin/env bash
# The side-by-side benchmark: the same tiny story (the three versions beside this script, our own
# writing) in Veyra, ONScripter (Debian package "onscripter") and Ren'Py (Debian package "renpy"),
# interleaved; prints first-line time, peak memory and idle CPU with the ratios to Veyra.
# Not run by CI. Needs a release build (cmake --preset release && cmake --build --preset release).
#
#   bench/peers/run.sh            PEERS_ROUNDS=5 PEERS_IDLE_SECONDS=10 bench/peers/run.sh
#
# Run as root it installs the two packages (and Xvfb) with apt-get when they are missing; otherwise
# it says what to install. The peers draw into an X server (Xvfb) started for each run.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=bench/peers

need=()
[ -x /usr/games/renpy ] || need+=(renpy)
[ -x /usr/games/onscripter-1byte ] || need+=(onscripter)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing ${need[*]} with apt-get" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}" >&2
  else
    echo "bench/peers: needs the Debian packages: ${need[*]}" >&2
    echo "  install them with: sudo apt-get install ${need[*]}   (or run this script as root)" >&2
    exit 2
  fi
fi

binary="$(realpath -m "${VEYRA_BINARY:-build/release/veyra}")"
if [ ! -x "$binary" ]; then
  echo "bench/peers: no $binary; build first: cmake --preset release && cmake --build --preset release" >&2
  exit 2
fi

work="$(mktemp -d /tmp/veyra-peers.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Ren'Py 8.0 as packaged in bookworm stops at start on Python 3.11: the abstract syntax trees it
# builds for screen language carry line ranges that 3.11's compile() refuses ("AST node line range
# ... is not valid"). The fix is one line in a private copy of its launcher: compile() first gives
# every node whose range ends before it starts a range of its own line. The installed package is
# left as it is.
mkdir -p "$work/bin"
launcher="$work/bin/renpy"
cp /usr/games/renpy "$launcher"
sed -i '/^import warnings$/a import builtins, ast; _compile = builtins.compile; builtins.compile = lambda source, *a, **k: _compile(([setattr(n, "end_lineno", n.lineno) for n in ast.walk(source) if getattr(n, "lineno", None) is not None and (getattr(n, "end_lineno", None) or 0) < n.lineno], source)[1] if isinstance(source, ast.AST) else source, *a, **k)' "$launcher"
grep -q '_compile = builtins.compile' "$launcher" || { echo "bench/peers: could not apply the Ren'Py launcher fix" >&2; exit 2; }
chmod +x "$launcher"
echo "Ren'Py runs from a private copy of /usr/games/renpy with a one-line fix for Python 3.11 ($launcher)" >&2

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$font" ] || font="$(fc-match -f '%{file}' sans 2>/dev/null || true)"

VEYRA_BINARY="$binary" PEERS_RENPY="$launcher" PEERS_ONSCRIPTER=/usr/games/onscripter-1byte \
  PEERS_FONT="$font" python3 "$here/peers.py"
