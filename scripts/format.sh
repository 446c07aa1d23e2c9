#!/usr/bin/env bash
# Formats C++ files with the house style (.clang-format): the files named, else the C++ files
# changed against main (committed or not), or with --all every C++ file of the repository. --check
# only reports what would change (and fails then); scripts/test.sh runs `--check --all`.
#   scripts/format.sh [--check] [--all | FILE…]
set -euo pipefail
cd "$(dirname "$0")/.."
formatter="$(command -v clang-format-14 || command -v clang-format || true)"
[ -n "$formatter" ] || { echo "format: clang-format-14 is missing (scripts/deps.sh installs it)" >&2; exit 2; }

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
files=("$@")
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
elif [ ${#files[@]} -eq 0 ]; then
  base="$(git merge-base HEAD main 2>/dev/null || echo HEAD)"
  mapfile -t files < <({ git diff --name-only --diff-filter=ACMR "$base"; git ls-files --others --exclude-standard; } |
                       grep -E '\.(cpp|h)$' | sort -u)
fi
[ ${#files[@]} -gt 0 ] || { echo "format: nothing changed against main"; exit 0; }

if [ $check -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 64 "$formatter" --dry-run --Werror
  exit
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 64 "$formatter" -i
echo "format: ${#files[@]} file(s) formatted"
