#!/usr/bin/env bash
# The best-first phrases with the score's real costs (word costs from scowl and WordNet, each
# word's relatedness to the input, repeats and the phrase grammar's term): how long the
# cheapest-first walk takes to build (the grammar's tables and the finishing bound), to its
# first phrase and to its 20th, for "president of the united" and "clint eastwood" on
# /usr/share/dict/words; medians of RUNS, `uptime` before and after. The times are the
# walk's alone (dumpscore --stats), not the reading of the list, scowl and WordNet.
# Usage: bench/answers/first_phrases.sh DUMPSCORE [RUNS]
#   (DUMPSCORE: <build>/tests/answers/dumpscore, built with -DLETTRUNE_TESTS=ON)
set -euo pipefail
program="${1:?dumpscore}"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load before: $(uptime)"
printf '%-26s %10s %10s %10s\n' input "build ms" "first ms" "20th ms"
for word in "president of the united" "clint eastwood"; do
  : >"$work/times"
  for _ in $(seq "$runs"); do
    "$program" --phrases 20 --stats "$word" /usr/share/dict/words 2>&1 >/dev/null |
      sed -n 's/^phrases: the walk built \([0-9.]*\) ms, its first phrase at \([0-9.]*\) ms, phrase 20 at \([0-9.]*\) ms$/\1 \2 \3/p' \
        >>"$work/times"
  done
  [ -s "$work/times" ] || { echo "no timings from $program" >&2; exit 1; }
  printf '%-26s %10s %10s %10s\n' "$word" "$(cut -d' ' -f1 "$work/times" | median)" \
    "$(cut -d' ' -f2 "$work/times" | median)" "$(cut -d' ' -f3 "$work/times" | median)"
done
echo "load after: $(uptime)"
