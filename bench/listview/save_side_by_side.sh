#!/usr/bin/env bash
# Save list as... and lettrune-list's output to a regular file, beside dd writing the same
# number of bytes to the same file system, alternately, three rounds (ROUNDS=n for n); prints each run and
# the medians (GB/s, and against dd), the peak memory (the save's above the idle program,
# lettrune-list's in all), and the load.
#   bench/listview/save_side_by_side.sh <bench_save> <lettrune-list> <letters> <folder> [method...]
# Each method (writeback, pagecache, direct, each with +reserve or not; the save's own
# when none is given; writeback/2/8 for eight blocks of 2 MiB) is one save per round,
# timed from its start to the rename after fsync. lettrune-list writes `--crlf <letters>`
# to a file and is timed to the end of a sync after it, and dd as
# `dd if=/dev/zero bs=1M conv=fsync`.
# BEFORE="<bench_save> <lettrune-list>" of an earlier build adds both of them to each
# round, so that a change is measured side by side with what it replaces.
set -euo pipefail
bench=$1 cli=$2 letters=$3 folder=$4
shift 4
methods=("${@:-default}")
file="$folder/lettrune-save-bench.txt"
trap 'rm -f "$file"' EXIT
uptime
df -h "$folder" | tail -1
declare -A rates=() peaks=()
now() { date +%s.%N; }
rate() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.3f", b / s / 1e9 }'; }
rounds=${ROUNDS:-3}
for round in $(seq "$rounds"); do
  line="round $round:"
  for method in "${methods[@]}"; do
    read -r bytes seconds idle peak < <("$bench" "$letters" "$file" ${method//\// })
    rm -f "$file"
    rates[$method]+="$(rate "$bytes" "$seconds") "
    peaks[$method]+="$(( (peak - idle) / 1024 )) "
    line+=" save/$method $seconds s (+$(( (peak - idle) / 1024 )) MiB);"
  done
  if [ -n "${BEFORE:-}" ]; then
    read -r before_bench before_cli <<<"$BEFORE"
    read -r bytes seconds idle peak < <("$before_bench" "$letters" "$file")
    rm -f "$file"
    rates[before]+="$(rate "$bytes" "$seconds") "
    peaks[before]+="$(( (peak - idle) / 1024 )) "
    line+=" save/before $seconds s;"
    clis=(cli before-cli)
  else
    clis=(cli)
  fi
  for what in "${clis[@]}"; do
    program=$cli
    [ "$what" = cli ] || program=$before_cli
    sync
    start=$(now)
    /usr/bin/time -f %M -o "$file.rss" "$program" --crlf "$letters" >"$file"
    sync
    end=$(now)
    rss=$(( $(cat "$file.rss") / 1024 ))
    rates[$what]+="$(rate "$bytes" "$(echo "$end - $start" | bc)") "
    peaks[$what]+="$rss "
    rm -f "$file" "$file.rss"
    line+=" $what+sync $(echo "$end - $start" | bc) s ($rss MiB in all);"
  done
  mib=$(( (bytes + 1048575) / 1048576 ))
  start=$(now)
  dd if=/dev/zero of="$file" bs=1M count="$mib" conv=fsync status=none
  end=$(now)
  rm -f "$file"
  rates[dd]+="$(rate "$((mib * 1048576))" "$(echo "$end - $start" | bc)") "
  line+=" dd $(echo "$end - $start" | bc) s"
  echo "$line"
done
median() { printf '%s\n' $1 | sort -g | sed -n "$(( (rounds + 1) / 2 ))p"; }
dd=$(median "${rates[dd]}")
echo "bytes $bytes; medians of $rounds (GB/s, against dd's $dd GB/s):"
for what in "${methods[@]}" ${BEFORE:+before} "${clis[@]}"; do
  case $what in
    cli) label="lettrune-list > file; sync" ;;
    before-cli) label="lettrune-list > file; sync, before" ;;
    *) label="save, $what" ;;
  esac
  memory=$([[ $what == *cli ]] && echo "in all" || echo "above idle")
  got=$(median "${rates[$what]}")
  echo "  $label: $got GB/s = $(awk -v a="$got" -v b="$dd" 'BEGIN { printf "%.2f", a / b }')x dd, peak $(median "${peaks[$what]}") MiB $memory"
done
uptime
