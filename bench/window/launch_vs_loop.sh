#!/usr/bin/env bash
# A whole launch beside the loop that stores nothing: for each word, launch → "Done!" on
# screen (bench_launch, on Xvfb) less a three-letter launch, against std::next_permutation
# counting the same arrangements (bench_search's countingNextPermutation), alternately,
# with the medians, their ratio and each launch's peak memory above the three-letter one.
#
# Usage: bench/window/launch_vs_loop.sh BUILD_DIR        (a build with -DLETTRUNE_BENCH=ON)
#   REPS=N   rounds (default 3)
#   WORDS="AABBCCDDEEFF AAABBBCCCDDDE"   other words (each needs its loop in bench_search)
set -euo pipefail
build=$1
reps=${REPS:-3}
declare -A loop_of=([ABCDEFGHIJ]=ten_distinct [ABCDEFGHIJKL]=twelve_distinct [ABCDEFGHIJKLM]=thirteen_distinct
  [MISSISSIPPI]=mississippi [BOOKKEEPER]=bookkeeper [AABBCCDDEEFF]=aabbccddeeff [AAABBBCCCDDDE]=aaabbbcccddde
  [AABBCCDDEEFFG]=aabbccddeeffg [AABBCCDDEEFFGG]=aabbccddeeffgg)
words=${WORDS:-ABCDEFGHIJ ABCDEFGHIJKL ABCDEFGHIJKLM}

exec {xvfb_fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 20 -u "$xvfb_fd" display_number || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display_number XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

results=$(mktemp)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$reps"); do
  QT_QPA_PLATFORM=xcb "$build/bench/bench_launch" TEA cap=60 2>/dev/null | grep '^result ' >>"$results"
  for word in $words; do
    QT_QPA_PLATFORM=xcb "$build/bench/bench_launch" "$word" cap=300 2>/dev/null | grep '^result ' >>"$results"
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_search" --benchmark_filter="countingNextPermutation/${loop_of[$word]}(/|$)" \
      --benchmark_format=csv 2>/dev/null | grep countingNextPermutation | sed "s/^/loop word=$word /" >>"$results"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" $words <<'PY'
import re, statistics, sys
launch, loop = {}, {}
for line in open(sys.argv[1]):
    m = re.match(r"result word=(\S+).*? ms=(\d+) .*?hwm_kb=(\d+) lines=(\d+) last_shown=(\d) last_line=(\S*)", line)
    if m:
        launch.setdefault(m[1], []).append((float(m[2]), int(m[3]) / 1024, m[4], m[5], m[6]))
    m = re.match(r'loop word=(\S+) "[^"]*",\d+,([\d.e+]+),', line)
    if m:
        loop.setdefault(m[1], []).append(float(m[2]))   # real time, in ms
base_ms = statistics.median(x[0] for x in launch["TEA"])
base_mib = statistics.median(x[1] for x in launch["TEA"])
print(f"three-letter launch: {base_ms:.0f} ms, {base_mib:.1f} MiB")
print("| word | lines | launch → Done! on screen, less a 3-letter launch | loop that stores nothing | ratio | peak above 3 letters | Ctrl+End shows |")
print("|---|---|---|---|---|---|---|")
for word in sys.argv[2:]:
    runs = launch[word]
    ms = statistics.median(x[0] for x in runs) - base_ms
    peer = statistics.median(loop[word])
    above = statistics.median(x[1] for x in runs) - base_mib
    print(f"| {word} | {runs[0][2]} | {ms:.0f} ms | {peer:.0f} ms | {ms / peer:.2f}× | {above:+.1f} MiB | "
          f"{runs[0][4] if all(x[3] == '1' for x in runs) else 'not in sight'} |")
print(f"\nmedians of {len(launch['TEA'])} rounds")
PY
