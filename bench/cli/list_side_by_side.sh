#!/usr/bin/env bash
# lettrune-list beside its peers, in one run, medians of several:
#   - twelve distinct letters (479001600 lines, 6.2 GB) and AABBCCDDEEFFGG (681080400
#     lines, 10.2 GB) into `wc -c` and to /dev/null: lettrune-list and the plain C++ loop
#     (list_peer: std::next_permutation, a 64 KiB buffer, write), which gives the same
#     lines in the same order for both words;
#   - Python's more_itertools.distinct_permutations written line by line (on ten
#     letters, 3628800 lines: twelve would take many minutes; its rate is per byte, so
#     it compares);
#   - --count, --rank, --from 3000000000 --lines 10, --job 777777777/1000000000 (six lines) and
#     --sample 1000 of thirteen letters (wall time of the whole program, start included);
#   - the peak resident memory of lettrune-list for twelve letters and for 100 letters.
# Each writer is timed alone (GNU time): wall seconds, and its processor seconds (user +
# system), which a loaded machine disturbs less.
# Usage: bench/cli/list_side_by_side.sh BUILD_DIR [RUNS]   (BUILD_DIR built with -DLETTRUNE_BENCH=ON:
#        targets lettrune-list and list_peer)
set -euo pipefail
build="${1:?build dir}"
runs="${2:-5}"
list="$build/lettrune-list"
peer="$build/bench/list_peer"
letters=ABCDEFGHIJKL

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timing="$(mktemp)"
trap 'rm -f "$timing"' EXIT
# timed SINK COMMAND...: runs COMMAND into SINK ("wc -c" or a file); prints "wall cpu".
timed() {
  local sink="$1"
  shift
  if [ "$sink" = "wc -c" ]; then
    /usr/bin/time -o "$timing" -f '%e %U %S' "$@" | wc -c >/dev/null
  else
    /usr/bin/time -o "$timing" -f '%e %U %S' "$@" >"$sink"
  fi
  awk '{ print $1, $2 + $3 }' "$timing"
}

echo "load before: $(uptime)"
for letters in ABCDEFGHIJKL AABBCCDDEEFFGG; do
  bytes=$("$list" --count $letters)
  bytes=$((bytes * (${#letters} + 1)))
  for sink in "wc -c" "/dev/null"; do
    for who in lettrune-list list_peer; do
      walls=()
      cpus=()
      for _ in $(seq "$runs"); do
        case "$who" in
          lettrune-list) cmd=("$list" $letters) ;;
          list_peer) cmd=("$peer" $letters) ;;
        esac
        read -r wall cpu < <(timed "$sink" "${cmd[@]}")
        walls+=("$wall")
        cpus+=("$cpu")
      done
      wall=$(printf '%s\n' "${walls[@]}" | median)
      cpu=$(printf '%s\n' "${cpus[@]}" | median)
      printf '%-14s %-14s into %-9s median %6.2f s wall (%5.2f GB/s), %6.2f s cpu  walls: %s\n' \
        "$who" "$letters" "$sink" "$wall" "$(echo "$bytes / $wall / 10^9" | bc -l)" "$cpu" "${walls[*]}"
    done
  done
done

# Python on ten letters, the same measure per byte (python3-more-itertools).
if ! /usr/bin/python3 -c 'import more_itertools' 2>/dev/null; then
  echo "python: no more_itertools (python3-more-itertools): its row is left out"
else
  python_bytes=$((3628800 * 11))
  cat >"$timing.py" <<'PY'
import sys, more_itertools
out = sys.stdout
for p in more_itertools.distinct_permutations("ABCDEFGHIJ"):
    out.write("".join(p) + "\n")
PY
  walls=()
  cpus=()
  for _ in $(seq "$runs"); do
    read -r wall cpu < <(timed /dev/null /usr/bin/python3 "$timing.py")
    walls+=("$wall")
    cpus+=("$cpu")
  done
  rm -f "$timing.py"
  wall=$(printf '%s\n' "${walls[@]}" | median)
  cpu=$(printf '%s\n' "${cpus[@]}" | median)
  printf '%-14s 10 letters into /dev/null median %6.2f s wall (%5.3f GB/s), %6.2f s cpu (%5.3f GB/s)\n' python "$wall" \
    "$(echo "$python_bytes / $wall / 10^9" | bc -l)" "$cpu" "$(echo "$python_bytes / $cpu / 10^9" | bc -l)"
fi

for args in "--count ABCDEFGHIJKLM" "--rank GDBKCLAJEFHIM ABCDEFGHIJKLM" "--from 3000000000 --lines 10 ABCDEFGHIJKLM" \
  "--job 777777777/1000000000 ABCDEFGHIJKLM" "--sample 1000 --seed 1 ABCDEFGHIJKLM"; do
  walls=()
  cpus=()
  for _ in $(seq "$runs"); do
    read -r wall cpu < <(timed /dev/null "$list" $args)
    walls+=("$wall")
    cpus+=("$cpu")
  done
  printf 'lettrune-list %-45s median %5.3f s wall, %5.3f s cpu (whole program)\n' "$args" \
    "$(printf '%s\n' "${walls[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)"
done

for word in ABCDEFGHIJKL $(printf 'AB%.0s' $(seq 50)); do
  rss=$( { /usr/bin/time -f '%M' "$list" --lines 100000000 "$word" >/dev/null; } 2>&1 | tail -1)
  printf 'lettrune-list peak resident memory, %3d letters: %s KiB\n' "${#word}" "$rss"
done
echo "load after: $(uptime)"
