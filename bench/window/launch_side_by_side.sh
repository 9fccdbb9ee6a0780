#!/usr/bin/env bash
# Two builds of the program launched alternately on one Xvfb, word by word, and the
# medians of launch to list shown, search time and peak memory printed side by side.
# Used to check that a change makes nothing slower: build bench_launch from the earlier
# commit in a worktree and compare.
#
# Usage: bench/window/launch_side_by_side.sh BEFORE/bench_launch AFTER/bench_launch
#   WORDS="TEA MISSISSIPPI ..."   the words (default: TEA MISSISSIPPI BOOKKEEPER ABCDEFGH ABCDEFGHIJ)
#   REPS=N                        launches of each build per word (default 7)
# Example:
#   git worktree add /tmp/before <commit> && cmake -S /tmp/before -B /tmp/before/build \
#     -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON -DLETTRUNE_TESTS=OFF &&
#   cmake --build /tmp/before/build --target bench_launch -j2
#   bench/window/launch_side_by_side.sh /tmp/before/build/bench/bench_launch build/bench/bench_launch
set -euo pipefail
[ $# -eq 2 ] || { sed -n 2,15p "$0" >&2; exit 2; }
before=$1 after=$2
words=${WORDS:-TEA MISSISSIPPI BOOKKEEPER ABCDEFGH ABCDEFGHIJ}
reps=${REPS:-7}

exec {xvfb_fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 20 -u "$xvfb_fd" display_number || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display_number QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

results=$(mktemp)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$reps"); do
  for word in $words; do
    echo "before $(timeout 120 "$before" "$word" cap=60 2>/dev/null | grep '^result ' || echo "result word=$word failed")" >>"$results"
    echo "after $(timeout 120 "$after" "$word" cap=60 2>/dev/null | grep '^result ' || echo "result word=$word failed")" >>"$results"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" $words <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    m = re.match(r"(before|after) result word=(\S+).*? ms=(\d+) .*?search_ms=([\d.]+).*?hwm_kb=(\d+)", line)
    if m:
        runs.setdefault((m[2], m[1]), []).append((float(m[3]), float(m[4]), int(m[5]) / 1024))
print("| word | launch → list shown, before / after | search, before / after | peak memory, before / after |")
print("|---|---|---|---|")
for word in sys.argv[2:]:
    b, a = runs.get((word, "before"), []), runs.get((word, "after"), [])
    if not b or not a:
        print(f"| {word} | failed | | |")
        continue
    med = lambda xs, i: statistics.median(x[i] for x in xs)
    print(f"| {word} | {med(b, 0):.0f} / {med(a, 0):.0f} ms | {med(b, 1):.1f} / {med(a, 1):.1f} ms "
          f"| {med(b, 2):.1f} / {med(a, 2):.1f} MiB |")
print(f"\nmedians of {len(b)} launches each")
PY
