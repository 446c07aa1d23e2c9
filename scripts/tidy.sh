#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the files named, or else the .cpp files changed against main,
# using the release build's compile commands (builds the configuration first if needed). Advice: every
# check of .clang-tidy, the gated ones shown as errors. The gate itself, which CI runs, is
# scripts/tidy-gate.py (the WarningsAsErrors checks over all of src/ and tools/, with a cache).
#   scripts/tidy.sh [FILE…]
set -euo pipefail
cd "$(dirname "$0")/.."
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
[ -n "$tidy" ] || { echo "tidy: clang-tidy-14 is missing (scripts/deps.sh installs it)" >&2; exit 2; }
[ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  base="$(git merge-base HEAD main 2>/dev/null || echo HEAD)"
  mapfile -t files < <({ git diff --name-only --diff-filter=ACMR "$base"; git ls-files --others --exclude-standard; } |
                       grep -E '\.cpp$' | sort -u)
fi
[ ${#files[@]} -gt 0 ] || { echo "tidy: nothing changed against main"; exit 0; }
exec "$tidy" -p build/release --quiet --extra-arg=-Wno-unknown-warning-option "${files[@]}"
