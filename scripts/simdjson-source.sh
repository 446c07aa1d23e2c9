#!/usr/bin/env bash
# Fetches simdjson's source from Debian's source package (once; it is kept in
# $VEYRA_SIMDJSON_CACHE, default ~/.cache/veyra-simdjson) and prints the folder of its single-file
# library (simdjson.h and simdjson.cpp), which CMake compiles into the program. Run by
# scripts/deps.sh, and by CMake when the folder is missing.
#
# Debian's shared library (libsimdjson-dev) is not used: it needs the shared C++ runtime, which
# `veyra` links in statically for a quicker start, and a second runtime in the process cost every
# start and lint 2 ms of CPU and 2 MiB. The source comes through an apt configuration of our own,
# as the browser build's libraries do (scripts/web-libraries.sh), so the system's sources stay as
# they are; apt checks it against Debian's signed lists.
#   scripts/simdjson-source.sh
set -euo pipefail
cd "$(dirname "$0")/.."

version=3.0.1
revision=1
cache="${VEYRA_SIMDJSON_CACHE:-$HOME/.cache/veyra-simdjson}"
dir="$cache/simdjson-$version/singleheader"
if [ ! -f "$dir/simdjson.cpp" ] || [ ! -f "$dir/simdjson.h" ]; then
    command -v dpkg-source >/dev/null || {
        echo "simdjson's source needs dpkg-source (the dpkg-dev package): run scripts/deps.sh as root" >&2
        exit 1
    }
    # shellcheck source=scripts/web-libraries.sh
    source scripts/web-libraries.sh
    mkdir -p "$cache"
    work="$(mktemp -d "$cache/fetch.XXXXXX")"
    chmod 755 "$work"  # apt fetches as its own user
    trap 'rm -rf "$work"' EXIT
    apt="$work/apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/etc/sources.list.d" "$apt/etc/preferences.d" \
        "$work/src"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
        >"$apt/etc/sources.list"
    echo "simdjson: fetching Debian's source package $version-$revision" >&2
    web_apt "$apt" update -qq
    (cd "$work/src" && web_apt "$apt" source -qq "simdjson=$version-$revision" >/dev/null 2>"$work/apt.log") || {
        cat "$work/apt.log" >&2
        exit 1
    }
    rm -rf "$cache/simdjson-$version"
    mv "$work/src/simdjson-$version" "$cache/simdjson-$version"
fi
echo "$dir"
