#!/usr/bin/env bash
# Builds the C libraries the browser version links (SDL2, SDL2_ttf, SDL2_mixer, freetype, libpng,
# zlib, ogg, vorbis, and nlohmann-json's headers) from Debian's source packages with emscripten,
# into one install prefix. Sourced by scripts/build-web.sh; the hash of this file names the prefix,
# so any change here builds the libraries anew.
#   web_build_libraries PREFIX WORKDIR JOBS
# The sources come through an apt configuration of our own (WORKDIR/apt: a private sources list with
# Debian's deb-src entries and its own lists and cache), so the system's sources stay as they are.
# emscripten's own ports (-sUSE_SDL=2 and the like) download from outside and are never used.

web_apt() {
    local apt="$1"
    shift
    apt-get -o Dir::Etc::SourceList="$apt/etc/sources.list" -o Dir::Etc::SourceParts="$apt/etc/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
        -o Dir::Etc::Preferences="$apt/etc/preferences" -o Dir::Etc::PreferencesParts="$apt/etc/preferences.d" "$@"
}

# Source package, then the CMake options it is built with.
WEB_LIBRARIES=(
    # Debian's zlib source leaves out the Windows files its CMake build names: its own configure.
    "zlib|configure --static"
    "libpng1.6|-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF"
    "libogg|-DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF"
    "libvorbis|-DBUILD_TESTING=OFF"
    "freetype|-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON"
    "libsdl2|-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF"
    "libsdl2-ttf|-DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF"
    "libsdl2-mixer|-DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=VORBISFILE"
    "nlohmann-json3|-DJSON_BuildTests=OFF -DJSON_Install=ON"
)

web_build_libraries() {
    local prefix="$1" work="$2" jobs="$3"
    local apt="$work/apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/etc/sources.list.d" "$apt/etc/preferences.d" \
        "$work/src" "$prefix"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
        >"$apt/etc/sources.list"
    echo "web libraries: reading Debian's source lists" >&2
    web_apt "$apt" update -qq
    local entry package options dir
    for entry in "${WEB_LIBRARIES[@]}"; do
        package="${entry%%|*}"
        options="${entry#*|}"
        echo "web libraries: $package" >&2
        rm -rf "$work/src/$package"
        mkdir -p "$work/src/$package"
        (cd "$work/src/$package" && web_apt "$apt" source -qq "$package" >/dev/null 2>"$work/src/$package.apt.log") || {
            cat "$work/src/$package.apt.log" >&2
            return 1
        }
        dir="$(find "$work/src/$package" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
        if [[ "$options" == configure* ]]; then
            # shellcheck disable=SC2086
            (cd "$dir" && emconfigure ./${options} --prefix="$prefix" && emmake make -j "$jobs" install) \
                >"$work/build-$package.log" 2>&1 || {
                tail -n 60 "$work/build-$package.log" >&2
                echo "web libraries: $package failed to build; the whole log is $work/build-$package.log" >&2
                return 1
            }
            continue
        fi
        # shellcheck disable=SC2086
        emcmake cmake -S "$dir" -B "$work/build/$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
            -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF $options >"$work/build-$package.log" 2>&1 &&
            cmake --build "$work/build/$package" -j "$jobs" >>"$work/build-$package.log" 2>&1 &&
            cmake --install "$work/build/$package" >>"$work/build-$package.log" 2>&1 || {
            tail -n 60 "$work/build-$package.log" >&2
            echo "web libraries: $package failed to build; the whole log is $work/build-$package.log" >&2
            return 1
        }
    done
    # zlib installs its shared flavour as a second archive; the game links the static one by name.
    rm -f "$prefix"/lib/*.so "$prefix"/lib/*.so.*
}
