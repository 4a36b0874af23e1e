#!/usr/bin/env bash
# Checks the C and C++ sources against .clang-format (clang-format 14, Debian's clang-format).
#
# Usage: scripts/check-format.sh [--fix] [path...]
#   no paths   every tracked source of the tree (git ls-files), else every source under the tree
#   --fix      rewrites the files in place instead of checking them
# Prints each file that differs and how many; exits 1 when any does (without --fix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format not found (apt-get install clang-format)" >&2; exit 2; }

fix=0
if [ "${1:-}" = --fix ]; then
  fix=1
  shift
fi
patterns=('*.c' '*.cpp' '*.h' '*.hpp')
if [ $# -gt 0 ]; then
  mapfile -t files < <(find "$@" -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort)
elif git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git -C "$root" ls-files -- "${patterns[@]}")
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print | sort)
fi

if [ $fix -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 32 "$clang_format" -i --style=file
  echo "check-format: formatted ${#files[@]} files"
  exit 0
fi

differing=0
for file in "${files[@]}"; do
  if ! "$clang_format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "differs from .clang-format: $file"
    differing=$((differing + 1))
  fi
done
if [ $differing -gt 0 ]; then
  echo "check-format: $differing of ${#files[@]} files differ; bash scripts/check-format.sh --fix rewrites them"
  exit 1
fi
echo "check-format: all ${#files[@]} files follow .clang-format"
