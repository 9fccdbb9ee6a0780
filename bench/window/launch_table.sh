#!/usr/bin/env bash
# Launch-to-list and peak-memory table: runs bench_launch once per configuration, each in
# a fresh process on an X server (Xvfb, started here when DISPLAY is unset), runs the
# Python peer (more_itertools.distinct_permutations) for the same words, and prints one
# Markdown table with the goals checked below it.
#
# Usage: bench/window/launch_table.sh [BUILD_DIR]     (default build-bench2)
#   CAP=SECONDS  time cap per run from its launch (default 30); a run still going at the
#                cap reports "> cap" with its peak memory so far
#   REPEAT=N     launches of each configuration of the program's own box and pump, and
#                of the peer, of which the table shows the median time (default 3)
#   FULL=1       also run the configurations a smaller word already showed to be over the
#                cap (by default they are reported as "> cap" without running them)
#
# Installs what is missing (Debian): cmake, g++, qt6-base-dev, xvfb, python3-more-itertools.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench2}
cap=${CAP:-30}
full=${FULL:-0}
repeat=${REPEAT:-3}
words=(TEA ABCDEFGH ABCDEFGHI ABCDEFGHIJ MISSISSIPPI)

# Setup ------------------------------------------------------------------------------------
scripts/install-deps.sh bench
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON -DLETTRUNE_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_launch -j2 >/dev/null
bench=$build/bench/bench_launch

# The X server: Xvfb writes its display number to -displayfd once it accepts clients.
# -noreset keeps it from resetting between two launches, which could refuse the second.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  exec {xvfb_fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
  xvfb_pid=$!
  read -r -t 20 -u "$xvfb_fd" display_number || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$display_number
fi
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

results=$(mktemp)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "load before: $load_before" >&2

# One run; a process that does not end by cap + 30 s is killed and reported over the cap.
run() {
  local line
  line=$(timeout -k 5 $((cap + 30)) "$bench" "$@" cap="$cap" 2>/dev/null | grep '^result ' || true)
  if [ -z "$line" ]; then
    line="result word=$1 ${*:2} status=cap cap_s=$cap hwm_kb=-1"
  fi
  echo "$line" | tee -a "$results" >&2
  case $line in *status=cap*) return 1 ;; esac
  return 0
}
skipped() { echo "result word=$1 ${*:2} status=skipped cap_s=$cap" | tee -a "$results" >&2; }

# Over the cap already: variant,stats,live -> 1 when a smaller word went over it.
declare -A over
for word in "${words[@]}"; do
  for stats in 0 1; do
    for live in 0 1; do
      for variant in "box=view pump=slice" "box=plain pump=slice" "box=view pump=every"; do
        key="$variant,$stats,$live"
        # Each of these words does more of the same work than the one before: more
        # settings for the pump, and (except MISSISSIPPI) more lines for the plain box.
        implied=0
        if [ "${over[$key]:-0}" = 1 ] && [ "$full" != 1 ]; then
          if [ "$word" != MISSISSIPPI ] || [ "$variant" = "box=view pump=every" ]; then implied=1; fi
        fi
        times=1
        [ "$variant" = "box=view pump=slice" ] && times=$repeat
        for ((i = 0; i < times; ++i)); do
          if [ $implied = 1 ]; then
            skipped "$word" stats=$stats live=$live $variant
          elif ! run "$word" stats=$stats live=$live $variant; then
            over[$key]=1
          fi
        done
      done
    done
  done
done

# The window alone, for the memory every run starts with.
run A stats=0 live=0 box=view pump=slice || true

# The Python peer: the same arrangements joined into one string, as the list, timed from
# the interpreter's process start as bench_launch is.
peer='
import sys, time
def since_start_ms():
    stat = open("/proc/self/stat").read()
    start = int(stat[stat.rindex(")") + 2:].split()[19]) / __import__("os").sysconf("SC_CLK_TCK")
    return (time.clock_gettime(time.CLOCK_BOOTTIME) - start) * 1e3
from more_itertools import distinct_permutations
word = sys.argv[1].upper()
text = "\r\n".join("".join(p) for p in distinct_permutations(word))
ms = since_start_ms()
hwm = [l.split()[1] for l in open("/proc/self/status") if l.startswith("VmHWM:")][0]
print(f"result word={word} box=python status=done ms={ms:.0f} hwm_kb={hwm} lines={text.count(chr(10)) + 1}")
'
for ((i = 0; i < repeat; ++i)); do for word in "${words[@]}"; do
  line=$(timeout $((cap + 30)) /usr/bin/python3 -c "$peer" "$word" || echo "result word=$word box=python status=cap")
  echo "$line" | tee -a "$results" >&2
done; done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo "load after: $load_after" >&2

# The table --------------------------------------------------------------------------------
/usr/bin/python3 - "$results" "$cap" "$repeat" "$load_before" "$load_after" "$DISPLAY" <<'EOF'
import sys
rows = []
for line in open(sys.argv[1]):
    fields = dict(f.split("=", 1) for f in line.split()[1:])
    rows.append(fields)
cap = sys.argv[2]
words = ["TEA", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJ", "MISSISSIPPI"]

repeat, load_before, load_after, display = sys.argv[3:7]

# The launches of one configuration; of several, the one with the median time (a launch
# over the cap counts as the slowest).
def find(word, box, pump="slice", stats=None, live=None):
    runs = [r for r in rows if r["word"] == word and r["box"] == box and (box == "python" or (
            r["pump"] == pump and r["stats"] == stats and r["live"] == live))]
    if not runs:
        return None
    runs.sort(key=lambda r: float(r["ms"]) if r["status"] == "done" else float("inf"))
    return runs[(len(runs) - 1) // 2]

def secs(r):
    if r is None:
        return "–"
    if r["status"] in ("cap", "skipped"):
        return f"> {cap} s" + ("‡" if r["status"] == "skipped" else "")
    return f"{int(r['ms']) / 1000:.2f} s" + ("" if r["status"] == "done" else " (not Done)")

def mb(r):
    if r is None or r["status"] == "skipped" or int(r.get("hwm_kb", -1)) < 0:
        return "–"
    text = f"{int(r['hwm_kb']) * 1024 / 1e6:.0f} MB"
    return ("≥ " + text) if r["status"] == "cap" else text

def ms(value):
    return f"{float(value):.0f} ms" if float(value) >= 10 else f"{float(value):.1f} ms"

print("| word | stats | live display | lines | list size | launch → list shown | peak memory (× list) "
      "| show / scroll after Done | QPlainTextEdit box: launch → shown | its peak memory "
      "| events on every setting: launch → shown | its peak memory | Python peer: launch → listed | its peak memory |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
goals = []
for word in words:
    peer = find(word, "python")
    for stats in "01":
        for live in "01":
            ours = find(word, "view", "slice", stats, live)
            plain = find(word, "plain", "slice", stats, live)
            naive = find(word, "view", "every", stats, live)
            lines = int(ours["lines"]) if ours and "lines" in ours else 0
            list_bytes = int(ours["list_bytes"]) if ours and "list_bytes" in ours else lines * (len(word) + 2) * 2
            ratio = f" ({int(ours['hwm_kb']) * 1024 / list_bytes:.1f}×)" if ours and ours["status"] == "done" else ""
            after = f"{ms(ours['shown_ms'])} / {ms(ours['scroll_ms'])}" if ours and ours["status"] == "done" else "–"
            print(f"| {word} | {'on' if stats == '1' else 'off'} | {'on' if live == '1' else 'off'} | {lines} "
                  f"| {list_bytes / 1e6:.1f} MB | {secs(ours)} | {mb(ours)}{ratio} | {after} | {secs(plain)} | {mb(plain)} "
                  f"| {secs(naive)} | {mb(naive)} | {secs(peer)} | {mb(peer)} |")
            if word == "ABCDEFGHIJ" and ours and ours["status"] == "done" and peer and peer["status"] == "done":
                goals.append((stats, live, int(ours["ms"]) / int(peer["ms"]), int(ours["hwm_kb"]) * 1024, list_bytes,
                              max(float(ours["shown_ms"]), float(ours["scroll_ms"]))))
alone = next((r for r in rows if r["word"] == "A"), None)
alone_bytes = int(alone["hwm_kb"]) * 1024 if alone and alone["status"] == "done" else 0
print()
print(f"Each time from launch is the median of {repeat} launches for the program's own box and for the peer, "
      "one launch otherwise; peak memory is that launch's VmHWM. MB = 10^6 bytes.")
print()
print(f"Cap {cap} s per run, from its launch. ‡ not run: the same column's smaller word was already over the cap "
      "and this run does more of the same work. ≥: peak memory when the cap was reached.")
print()
if alone and alone["status"] == "done":
    print(f"The window alone (word A) peaks at {mb(alone)}; it is part of every figure above.")
    print()
print(f"X server: Xvfb ({display}, 1280×1024×24). Load average (1, 5, 15 min) before: {load_before}; after: {load_after}.")
print()
print("Goals, 10 distinct letters (stats, live display: time ÷ peer ≤ 1.5; peak memory less the window alone "
      "÷ list ≤ 1.1; show and scroll ≤ 0.3 s):")
print()
for stats, live, t, peak, list_bytes, s in goals:
    m = (peak - alone_bytes) / list_bytes
    print(f"- stats {'on' if stats == '1' else 'off'}, live {'on' if live == '1' else 'off'}: "
          f"{t:.2f}× the peer {'✓' if t <= 1.5 else '✗'}; memory {m:.2f}× the list {'✓' if m <= 1.1 else '✗'}; "
          f"slowest of show/scroll {s:.0f} ms {'✓' if s <= 300 else '✗'}")
print()
tea = find("TEA", "view", "slice", "0", "0")
miss = find("MISSISSIPPI", "view", "slice", "0", "0")
if tea and miss and tea["status"] == miss["status"] == "done":
    gap = int(miss["ms"]) - int(tea["ms"])
    print(f"Goal: launch → list shown for MISSISSIPPI within 30 ms of TEA's (stats and live off): {gap} ms "
          f"{'✓' if gap <= 30 else '✗'}")
EOF
rm -f "$results"
