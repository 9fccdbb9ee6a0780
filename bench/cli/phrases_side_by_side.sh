#!/usr/bin/env bash
# lettrune-list --phrases and --within beside Debian's `an` (run as a black box), in one
# run, on the same list and options, medians of RUNS:
#   - "president of the united", minimum length 3: our exact count (--count) beside an
#     listing every phrase into `wc -l` (it cannot count without listing);
#   - "william shakespeare" and "clint eastwood", minimum length 3: every phrase into
#     `wc -l`, both programs; phrases per second;
#   - words within INTERROGATION (13 letters) against the whole of wamerican: --within
#     beside an -w;
#   - peak resident memory of --count and of the whole list for the 20-letter phrase.
# The list is the lower-case a–z entries of /usr/share/dict/american-english (63,875
# words), as an needs plain words. Wall seconds and processor seconds (user + system) of
# the whole program, start included, by GNU time; `uptime` before and after.
# Usage: bench/cli/phrases_side_by_side.sh LETTRUNE_LIST [RUNS]
set -euo pipefail
list_program="${1:?lettrune-list}"
runs="${2:-3}"
an=/usr/games/an
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
plain="$work/plain"
LC_ALL=C grep -E '^[a-z]+$' /usr/share/dict/american-english >"$plain"

. "$(dirname "$0")/timedrows.sh"

echo "load before: $(uptime)"
echo "| case | wall (median of $runs) | cpu | lines | peak memory |"
echo "|---|---|---|---|---|"
row "lettrune-list --phrases --count -m3 'president of the united'" \
  "$list_program" --phrases --count --min-length 3 --dict "$plain" president of the united
row "an -m 3 'president of the united' (lists all)" "$an" -d "$plain" -m 3 "president of the united"
row "lettrune-list --phrases -m3 'president of the united' (lists all)" \
  "$list_program" --phrases --min-length 3 --dict "$plain" president of the united
for phrase in "william shakespeare" "clint eastwood"; do
  row "lettrune-list --phrases -m3 '$phrase'" "$list_program" --phrases --min-length 3 --dict "$plain" $phrase
  row "an -m 3 '$phrase'" "$an" -d "$plain" -m 3 "$phrase"
done
row "lettrune-list --within interrogation (wamerican)" \
  "$list_program" --within --dict /usr/share/dict/american-english interrogation
row "an -w interrogation (wamerican)" "$an" -d /usr/share/dict/american-english -w interrogation
echo "load after: $(uptime)"
