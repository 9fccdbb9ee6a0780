#!/usr/bin/env bash
# Save list as... beside dd writing the same number of bytes to the same file system with
# fsync, alternately, three rounds; prints each run and the medians, and the load.
#   bench/listview/save_side_by_side.sh <bench_save> <letters> <folder>
set -euo pipefail
bench=$1 letters=$2 folder=$3
file="$folder/lettrune-save-bench.txt"
trap 'rm -f "$file"' EXIT
uptime
df -h "$folder" | tail -1
saves=() dds=() peaks=()
for round in 1 2 3; do
  read -r bytes seconds idle peak < <("$bench" "$letters" "$file")
  rm -f "$file"
  saves+=("$(awk -v b="$bytes" -v s="$seconds" 'BEGIN { printf "%.3f", b / s / 1e9 }')")
  peaks+=("$(( (peak - idle) / 1024 ))")
  mib=$(( (bytes + 1048575) / 1048576 ))
  start=$(date +%s.%N)
  dd if=/dev/zero of="$file" bs=1M count="$mib" conv=fsync status=none
  end=$(date +%s.%N)
  rm -f "$file"
  dds+=("$(awk -v b="$((mib * 1048576))" -v s="$(echo "$end - $start" | bc)" 'BEGIN { printf "%.3f", b / s / 1e9 }')")
  echo "round $round: save $bytes bytes in $seconds s = ${saves[-1]} GB/s (peak +${peaks[-1]} MiB); dd ${mib} MiB = ${dds[-1]} GB/s"
done
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
echo "median: save $(median "${saves[@]}") GB/s, dd $(median "${dds[@]}") GB/s, peak above idle $(median "${peaks[@]}") MiB"
uptime
