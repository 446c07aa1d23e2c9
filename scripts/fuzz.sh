#!/usr/bin/env bash
# Runs one libFuzzer target for a number of seconds: scripts/fuzz.sh TARGET SECONDS
#   TARGET   cloud_restore, save_text, save_repair, preferences, script, scene, managed_text,
#            bridge_answer, input_script, json_reader, save_json_reader, game_config (fuzz/<Name>Fuzz.cpp;
#            "list" prints them)
# Builds the `fuzz` preset first (clang 14). The seed corpus in fuzz/corpus/TARGET is read and left
# as it is; what the run finds goes to build/fuzz/corpus/TARGET, a crash or leak to
# build/fuzz/artifacts/TARGET/. The exit status is libFuzzer's: 0 when nothing was found.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS   (scripts/fuzz.sh list 0 names the targets)" >&2
  exit 2
fi
target="$1"
seconds="$2"

if [ "$target" = list ]; then
  for f in fuzz/*Fuzz.cpp; do
    basename "$f" Fuzz.cpp | sed -E 's/([a-z])([A-Z])/\1_\2/g' | tr 'A-Z' 'a-z'
  done
  exit 0
fi
case "$seconds" in ''|*[!0-9]*) echo "SECONDS must be a whole number" >&2; exit 2 ;; esac

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/veyra-ccache}"
jobs="${FUZZ_BUILD_JOBS:-4}"
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "fuzz_$target" >/dev/null

work="build/fuzz/corpus/$target"
artifacts="build/fuzz/artifacts/$target"
mkdir -p "$work" "$artifacts"
seeds=()
[ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
exec "build/fuzz/fuzz/fuzz_$target" "$work" "${seeds[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
