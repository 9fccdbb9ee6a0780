#!/usr/bin/env bash
# lettrune-list beside its peers, in one run, medians of several:
#   - twelve distinct letters (479001600 lines, 6.2 GB) into `wc -l` and to /dev/null:
#     lettrune-list, the plain C++ loop (list_peer: std::next_permutation, a 64 KiB
#     buffer, write), and Python's more_itertools.distinct_permutations written line by
#     line (on ten letters, 3628800 lines: twelve would take many minutes; its rate is
#     per byte, so it compares);
#   - --count, --rank and --from 3000000000 --lines 10 of thirteen letters (wall time of
#     the whole program, start included);
#   - the peak resident memory of lettrune-list for twelve letters and for 100 letters.
# Usage: bench/list_side_by_side.sh BUILD_DIR [RUNS]   (BUILD_DIR built with -DLETTRUNE_BENCH=ON:
#        targets lettrune-list and list_peer)
set -euo pipefail
build="${1:?build dir}"
runs="${2:-5}"
list="$build/lettrune-list"
peer="$build/bench/list_peer"
letters=ABCDEFGHIJKL

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { local start end; start=$(date +%s.%N); "$@"; end=$(date +%s.%N); echo "$end - $start" | bc -l; }

echo "load before: $(uptime)"
bytes=$("$list" --count $letters)
bytes=$((bytes * (${#letters} + 1)))
for sink in "wc -l" "/dev/null"; do
  for who in lettrune-list list_peer; do
    times=()
    for _ in $(seq "$runs"); do
      if [ "$who" = lettrune-list ]; then cmd=("$list" $letters); else cmd=("$peer" $letters); fi
      if [ "$sink" = /dev/null ]; then
        times+=("$(seconds sh -c '"$@" >/dev/null' sh "${cmd[@]}")")
      else
        times+=("$(seconds sh -c '"$@" | wc -l >/dev/null' sh "${cmd[@]}")")
      fi
    done
    m=$(printf '%s\n' "${times[@]}" | median)
    printf '%-14s 12 letters into %-9s median %6.2f s  %5.2f GB/s  (runs: %s)\n' "$who" "$sink" "$m" \
      "$(echo "$bytes / $m / 1000000000" | bc -l)" "${times[*]}"
  done
done

python_bytes=$((3628800 * 11))
times=()
for _ in $(seq "$runs"); do
  times+=("$(seconds python3 -c '
import sys, more_itertools
out = sys.stdout
for p in more_itertools.distinct_permutations("ABCDEFGHIJ"):
    out.write("".join(p) + "\n")
' >/dev/null)")
done
m=$(printf '%s\n' "${times[@]}" | median)
printf '%-14s 10 letters to /dev/null  median %6.2f s  %5.3f GB/s  (runs: %s)\n' python "$m" \
  "$(echo "$python_bytes / $m / 1000000000" | bc -l)" "${times[*]}"

for args in "--count ABCDEFGHIJKLM" "--rank GDBKCLAJEFHIM ABCDEFGHIJKLM" "--from 3000000000 --lines 10 ABCDEFGHIJKLM"; do
  times=()
  for _ in $(seq "$runs"); do times+=("$(seconds sh -c '"$@" >/dev/null' sh "$list" $args)"); done
  m=$(printf '%s\n' "${times[@]}" | median)
  printf 'lettrune-list %-45s median %6.1f ms (whole program)\n' "$args" "$(echo "$m * 1000" | bc -l)"
done

for word in $letters $(printf 'AB%.0s' $(seq 50)); do
  rss=$( { /usr/bin/time -f '%M' "$list" --lines 100000000 "$word" >/dev/null; } 2>&1 | tail -1)
  printf 'lettrune-list peak resident memory, %3d letters: %s KiB\n' "${#word}" "$rss"
done
echo "load after: $(uptime)"
