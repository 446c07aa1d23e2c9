#!/usr/bin/env bash
# Installs the Debian packages Veyra builds with. As root it installs what is missing; otherwise it
# names what is missing and how to get it. Then it fetches simdjson's source (scripts/simdjson-source.sh).
#   scripts/deps.sh [--web]     (--web: also what the browser build and its tests need)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  nlohmann-json3-dev zlib1g-dev libpng-dev dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libvorbis-dev ffmpeg
  fonts-wqy-microhei python3-fonttools
  espeak-ng
  xvfb xauth xdotool
  clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
)

# The browser build: Debian's emscripten, dpkg-source for the libraries' source packages, Chromium
# for the browser tests (fonttools, for its font subset, is above: a test checks the subset); pngquant
# and vorbis-tools encode the pictures and sounds for a phone's download.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten dpkg-dev chromium nodejs pngquant vorbis-tools)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Veyra needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# simdjson is compiled in from Debian's source package, fetched once into a cache folder.
"$(dirname "$0")/simdjson-source.sh" >/dev/null
