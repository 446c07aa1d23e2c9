#!/usr/bin/env bash
# Builds the browser version if needed and serves it on http://127.0.0.1:8080/ (open it in a
# browser; a phone's browser in its device emulation plays it as a phone would).
#   scripts/play-web.sh [--lan] [--port N]
# --lan serves it to the local network as well, so a phone on the same network can open
# http://<this machine's address>:8080/ (the addresses are printed). Stop with Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
bind=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --lan) bind=0.0.0.0 ;;
        --port) port="$2"; shift ;;
        *) echo "usage: scripts/play-web.sh [--lan] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
build_log="build/play-web-build.log"
mkdir -p build
echo "building the browser version…" >&2
if ! scripts/build-web.sh >"$build_log" 2>&1; then
    cat "$build_log" >&2
    echo "the build failed; its whole output is above and in $build_log" >&2
    exit 1
fi
echo "serving build/web on http://127.0.0.1:$port/" >&2
if [ "$bind" = 0.0.0.0 ]; then
    for address in $(hostname -I 2>/dev/null); do echo "  on the local network: http://$address:$port/" >&2; done
fi
exec /usr/bin/python3 scripts/web-serve.py --bind "$bind" --port "$port" build/web
