#!/usr/bin/env bash
# Builds the release benchmarks and runs them; extra arguments go to Google Benchmark
# (for example --benchmark_filter=Tick).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target veyra_bench
exec build/release/bench/veyra_bench "$@"
