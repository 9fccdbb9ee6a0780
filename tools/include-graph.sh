#!/usr/bin/env bash
# Usage: tools/include-graph.sh SRC FLOOR...
#
# Derives the graph between the folders of SRC from their `#include "..."` lines and checks
# it against the floor order given, lowest floor first. A folder may include only folders on
# lower floors, so the graph has no upward include and no cycle. Each folder builds exactly
# one library, lettrune_<folder>, whose CMakeLists.txt links every folder it includes and
# no other.
#
# An include is resolved by its file name to the folder holding a header of that name, as
# the libraries' include directories resolve it; names that no folder holds (system
# headers, generated .moc files) are not edges. Prints the graph, then each fault; exits 1
# on any fault. Cost: one pass over the files' lines.
set -euo pipefail

if (($# < 2)); then
  echo "usage: $0 SRC FLOOR..." >&2
  exit 2
fi
src=${1%/}
shift
declare -A floor=()
level=0
for name in "$@"; do
  floor[$name]=$level
  level=$((level + 1))
done

faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

# The folders, and the folder that holds each header name.
folders=()
for dir in "$src"/*/; do
  folders+=("$(basename "$dir")")
done
declare -A home=()
for folder in "${folders[@]}"; do
  [[ -n ${floor[$folder]+set} ]] || fault "src/$folder has no floor: add it to the floor order"
  while IFS= read -r header; do
    name=$(basename "$header")
    if [[ -n ${home[$name]+set} && ${home[$name]} != "$folder" ]]; then
      fault "$name is in both src/${home[$name]} and src/$folder: an include of it is ambiguous"
    fi
    home[$name]=$folder
  done < <(find "$src/$folder" -type f -name '*.h')
done

# The edges between folders, each with the first include that makes it.
declare -A edge=()
for folder in "${folders[@]}"; do
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/^[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$hit")
    target=${home[$(basename "$included")]:-}
    [[ -n $target && $target != "$folder" ]] || continue
    key="$folder $target"
    [[ -n ${edge[$key]+set} ]] || edge[$key]="${file#"$src"/} includes \"$included\""
  done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$folder" --include='*.h' --include='*.cpp' || true)
done

echo "floors, lowest first: $*"
for key in $(printf '%s\n' "${!edge[@]}" | tr ' ' '>' | sort); do
  echo "  ${key/>/ -> }   (${edge[${key/>/ }]})"
done

# Each include points down and is declared in the including folder's CMakeLists.txt.
for key in "${!edge[@]}"; do
  from=${key% *}
  to=${key#* }
  if [[ -n ${floor[$from]+set} && -n ${floor[$to]+set} ]] && ((floor[$from] <= floor[$to])); then
    fault "upward include src/$from -> src/$to: ${edge[$key]}"
  fi
  grep -qw "lettrune_$to" "$src/$from/CMakeLists.txt" 2>/dev/null ||
    fault "src/$from includes src/$to but its CMakeLists.txt does not link lettrune_$to"
done

# One library per folder, named after it.
for folder in "${folders[@]}"; do
  list="$src/$folder/CMakeLists.txt"
  if [[ ! -f $list ]]; then
    fault "src/$folder has no CMakeLists.txt"
    continue
  fi
  libraries=$(grep -oE '^[[:space:]]*add_library\([[:space:]]*[A-Za-z0-9_]+' "$list" | sed -E 's/.*\(\s*//' || true)
  [[ $libraries == "lettrune_$folder" ]] ||
    fault "src/$folder builds [${libraries//$'\n'/ }] instead of the one library lettrune_$folder"
  # A link is a dependency as much as an include: each has an include behind it, so that
  # no folder leans on one it does not use (and none on a floor above it).
  for linked in $(grep -oE 'lettrune_[A-Za-z0-9_]+' "$list" | sort -u); do
    other=${linked#lettrune_}
    [[ $other != "$folder" && -n ${floor[$other]+set} ]] || continue
    [[ -n ${edge["$folder $other"]+set} ]] ||
      fault "src/$folder links $linked but includes nothing of src/$other"
  done
done

# Cycles, named whatever the floors say: a folder that reaches itself through the edges.
declare -A reach=()
for key in "${!edge[@]}"; do reach[$key]=1; done
for via in "${folders[@]}"; do
  for from in "${folders[@]}"; do
    [[ -n ${reach["$from $via"]+set} ]] || continue
    for to in "${folders[@]}"; do
      [[ -n ${reach["$via $to"]+set} ]] && reach["$from $to"]=1
    done
  done
done
for folder in "${folders[@]}"; do
  [[ -n ${reach["$folder $folder"]+set} ]] && fault "src/$folder is on a cycle of includes"
done

if ((faults > 0)); then
  echo "$faults fault(s)"
  exit 1
fi
echo "every include points down"
