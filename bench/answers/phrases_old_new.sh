#!/usr/bin/env bash
# Usage: bench/answers/phrases_old_new.sh OLD_BENCH_PHRASES NEW_BENCH_PHRASES [ROUNDS]
#
# Two builds of bench_phrases side by side in one run: the phrase table of "president of
# the united" (--min-length 3), a screenful, a find that skips nothing, and the whole list
# of "william shakespeare" streamed. The two programs take turns, ROUNDS times (3 unless
# given), 3 repetitions each turn; prints the load before and after and, per benchmark,
# the median wall time of each build and their ratio, as a Markdown table.
set -euo pipefail
old=${1:?usage: $0 OLD NEW [ROUNDS]}
new=${2:?usage: $0 OLD NEW [ROUNDS]}
rounds=${3:-3}
filter='countPresident|streamShakespeare|findScanMillion|screenful'
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; ++round)); do
  for which in old new; do
    program=$old
    [ "$which" = new ] && program=$new
    "$program" --benchmark_filter="$filter" --benchmark_repetitions=3 --benchmark_format=csv 2>/dev/null |
      grep '^"' | grep -v '_mean\|_median\|_stddev\|_cv' | sed "s/^/$which,/" >>"$runs"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$runs" <<'PY'
import collections, csv, statistics, sys
times, units = collections.defaultdict(list), {}
for row in csv.reader(open(sys.argv[1])):
    name = row[1].split('/')[0]
    times[(name, row[0])].append(float(row[3]))  # wall time
    units[name] = row[5]
print("| benchmark | old | new | new / old | runs each |")
print("|---|---|---|---|---|")
for name in sorted(units):
    old, new = statistics.median(times[(name, 'old')]), statistics.median(times[(name, 'new')])
    print(f"| {name} | {old:.3g} {units[name]} | {new:.3g} {units[name]} | {new / old:.2f} | {len(times[(name, 'old')])} |")
PY
