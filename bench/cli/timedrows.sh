# The rows of the side-by-side benchmarks, sourced by them: each case run RUNS times into
# `wc -l` under GNU time, and a Markdown row of the medians. The sourcing script sets
# `work` (a scratch folder) and `runs`.
#   row NAME COMMAND...     (a pipeline: row NAME bash -c 'a | b')

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# timed COMMAND...: runs COMMAND into `wc -l`; prints "wall cpu lines peakKiB".
timed() {
  local lines
  lines="$( { /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$@" | wc -l; } )"
  awk -v lines="$lines" '{ printf "%s %.2f %s %s\n", $1, $2 + $3, lines, $4 }' "$work/time"
}
# row NAME COMMAND...: medians of RUNS of wall and cpu seconds, the lines, the peak memory.
row() {
  local name="$1"; shift
  : >"$work/rows"
  for _ in $(seq "$runs"); do timed "$@" >>"$work/rows"; done
  local wall cpu lines peak
  wall="$(cut -d' ' -f1 "$work/rows" | median)"
  cpu="$(cut -d' ' -f2 "$work/rows" | median)"
  lines="$(cut -d' ' -f3 "$work/rows" | head -1)"
  peak="$(cut -d' ' -f4 "$work/rows" | median)"
  printf '| %s | %s s | %s s | %s | %.1f MiB |\n' "$name" "$wall" "$cpu" "$lines" "$(echo "$peak / 1024" | bc -l)"
}
