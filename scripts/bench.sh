#!/usr/bin/env bash
# Builds the release benchmarks and runs them; extra arguments go to Google Benchmark
# (for example --benchmark_filter=Tick).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target veyra_bench
build/release/bench/veyra_bench "$@"
# The window's benchmarks draw with the software renderer, in an X server of their own when there
# is no display.
if [ -n "$(cmake --build --preset release --target help | grep -w veyra_window_bench || true)" ]; then
  cmake --build --preset release --target veyra_window_bench
  if [ -n "${DISPLAY:-}" ]; then
    build/release/bench/veyra_window_bench "$@"
  else
    xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/veyra_window_bench "$@"
  fi
fi
