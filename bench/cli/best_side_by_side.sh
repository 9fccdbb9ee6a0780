#!/usr/bin/env bash
# lettrune-list --phrases --best beside its peers, in one run, medians of RUNS, the whole
# program (start, the list, the score's data and the walk), on the default list
# (wamerican, all 104,334 entries, as the window uses it):
#   - the first 20 and the first 1,000 best of "president of the united" (20 letters), the
#     first 20 of "circumstantial evidence" (22 letters) and of the pangram "the quick
#     brown fox jumps over the lazy dog" (35 letters);
#   - the peers doing what they can towards the same: Debian's `an` (run as a black box,
#     on the lower-case a–z entries it needs) giving its first 20 phrases, in its own
#     fixed order, and a brute-force sort: every phrase in list order with its score
#     (--scores), sorted stably by score (sort -s), the first 20 kept;
#   - the count of "circumstantial evidence".
# Wall and processor seconds (user + system) by GNU time, peak resident memory; `uptime`
# before and after.
# Usage: bench/cli/best_side_by_side.sh LETTRUNE_LIST [RUNS]
set -uo pipefail
list_program="${1:?lettrune-list}"
runs="${2:-3}"
an=/usr/games/an
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
plain="$work/plain"
LC_ALL=C grep -E '^[a-z]+$' /usr/share/dict/american-english >"$plain"
words=/usr/share/dict/american-english

. "$(dirname "$0")/timedrows.sh"

echo "load before: $(uptime)"
echo "| case | wall (median of $runs) | cpu | lines | peak memory |"
echo "|---|---|---|---|---|"
best="$list_program --phrases --best --dict $words"
row "--best --lines 20 'president of the united'" bash -c "$best --lines 20 president of the united"
row "--best --lines 1000 'president of the united'" bash -c "$best --lines 1000 president of the united"
row "an 'president of the united', first 20 (its order)" bash -c "$an -d $plain 'president of the united' | head -20"
row "brute-force sort, -m 3 'president of the united', first 20" \
  bash -c "$list_program --phrases --scores --min-length 3 --dict $words president of the united | sort -s -t \$'\\t' -k2,2n | head -20"
row "--best -m 3 --lines 20 'president of the united'" bash -c "$best --min-length 3 --lines 20 president of the united"
row "--best --lines 20 'circumstantial evidence'" bash -c "$best --lines 20 circumstantial evidence"
row "an 'circumstantial evidence', first 20 (its order)" bash -c "$an -d $plain 'circumstantial evidence' | head -20"
row "--best --lines 20 pangram (35 letters)" bash -c "$best --lines 20 the quick brown fox jumps over the lazy dog"
row "--count 'circumstantial evidence'" bash -c "$list_program --phrases --count --dict $words circumstantial evidence"
echo "load after: $(uptime)"
