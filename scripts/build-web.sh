#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html and what it loads: index.js,
# index.wasm, index.data). Everything comes from Debian: the emscripten package, and the C libraries
# built from Debian's source packages (scripts/web-libraries.sh). The libraries are built once and
# kept in build/web-deps/ and in $VEYRA_WEB_CACHE (default ~/.cache/veyra-web), so a fresh clone on
# the same machine finds them; after that a build takes seconds.
#   scripts/build-web.sh            (JOBS=N to set the build's parallelism)
#   scripts/build-web.sh --cached   exit status 0 when the libraries are built already (in build/ or
#                                   the cache), 1 when a build would have to make them
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
cache="${VEYRA_WEB_CACHE:-$HOME/.cache/veyra-web}"
# The libraries' folder is named by their recipe and the compiler that builds them.
library_key() { { cat scripts/web-libraries.sh; emcc --version 2>/dev/null | head -n 1; } | sha256sum | cut -c1-16; }
key="$(library_key)"
if [ "${1:-}" = "--cached" ]; then
    command -v emcc >/dev/null && { [ -f "build/web-deps/libs-$key/.complete" ] || [ -f "$cache/libs-$key/.complete" ]; }
    exit
fi
scripts/deps.sh --web

jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Debian's node 20 reads local files through fetch unless told not to, which emscripten's tools and
# the configure checks they run do not expect; the -O2 minifier needs Debian's node modules.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
# Compiled objects are found again from another clone of the project (CI's) through ccache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"

# --- the libraries --------------------------------------------------------------------------------
# shellcheck source=scripts/web-libraries.sh
source scripts/web-libraries.sh
key="$(library_key)"  # again, now that emscripten is surely installed
prefix="$root/build/web-deps/libs-$key"
if [ ! -f "$prefix/.complete" ]; then
    rm -rf "$prefix"
    mkdir -p "$root/build/web-deps"
    if [ -f "$cache/libs-$key/.complete" ]; then
        echo "web libraries: from $cache/libs-$key" >&2
        cp -a "$cache/libs-$key" "$prefix"
    else
        start=$(date +%s)
        web_build_libraries "$prefix" "$root/build/web-deps/work" "$jobs"
        touch "$prefix/.complete"
        echo "web libraries: built in $(($(date +%s) - start)) s" >&2
        mkdir -p "$cache"
        rm -rf "$cache/libs-$key.part"
        cp -a "$prefix" "$cache/libs-$key.part" && mv "$cache/libs-$key.part" "$cache/libs-$key"
        rm -rf "$root/build/web-deps/work"
    fi
    # Libraries of an older recipe are not needed any more.
    find "$root/build/web-deps" -mindepth 1 -maxdepth 1 -name 'libs-*' ! -name "libs-$key" -exec rm -rf {} +
fi

# --- the data: the content, with the font cut down to the characters it uses ----------------------
data="$root/build/web-data/content"
mkdir -p "$data"
# Only what the game reads at run time; the authoring sources stay behind.
rm -rf "$data" && cp -a content "$data" && rm -f "$data/README.md"
scripts/web-font.sh "$data/fonts/Text.ttf"
# Pictures and sounds encoded for a phone's download; music and movies fetched when first played
# (from build/web/content/, beside the page). The encoders' work is kept in the cache.
rm -rf build/web/content
/usr/bin/python3 scripts/web-data.py "$data" "$root/build/web" "$cache/data" "$jobs"
# The page is linked again (and the data packed again) when the data changed, and only then.
stamp="$data.stamp"
sum="$(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sum" ] || echo "$sum" >"$stamp"

# --- the program ----------------------------------------------------------------------------------
out="$root/build/web-build"
# CMake keeps where it found each library: new libraries start the configuration afresh.
if [ -f "$out/CMakeCache.txt" ] && ! grep -q "^SDL2_DIR:PATH=$prefix/" "$out/CMakeCache.txt"; then
    rm -f "$out/CMakeCache.txt"
fi
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DVEYRA_WEB_DATA="$data" -DVEYRA_WERROR=OFF -DVEYRA_BUILD_TESTS=OFF -DVEYRA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >"$root/build/web-configure.log" 2>&1 || {
    cat "$root/build/web-configure.log" >&2
    exit 1
}
nice cmake --build "$out" --target veyra_page -j "$jobs"
mkdir -p build/web
for f in index.html index.js index.wasm index.data; do
    cp -f "$out/src/frontend/web/$f" "build/web/$f"
done
echo "built build/web/index.html" >&2
