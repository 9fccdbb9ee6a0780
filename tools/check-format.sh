#!/usr/bin/env bash
# Usage: tools/check-format.sh ROOT [--fix]
#
# Checks that every C++ file under ROOT's src/, tests/ and bench/ is laid out as
# ROOT/.clang-format says, naming each file that is not; with --fix, lays them out instead.
# Generated files (their first lines say "do not edit") are left as their generator
# writes them. Exits 1 when a file needs formatting. Cost: one clang-format pass a file.
set -euo pipefail
root=${1:?usage: $0 ROOT [--fix]}
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
checked=()
for file in "${files[@]}"; do
  head -3 "$file" | grep -q "do not edit" || checked+=("$file")
done
if [ "${2:-}" = --fix ]; then
  clang-format -i "${checked[@]}"
  exit 0
fi
unformatted=0
for file in "${checked[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (tools/check-format.sh . --fix lays it out)"
    unformatted=1
  fi
done
echo "${#checked[@]} files checked"
exit "$unformatted"
