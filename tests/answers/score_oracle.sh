#!/usr/bin/env bash
# The C++ phrase score (dumpscore) against its Python reference (tools/ranking/dump.py):
# for each case, every fitting class's spelling, word cost and form, then the first phrases
# by their cost (word costs, repeats and the grammar's term), line for line, on the default
# list, the other Debian lists, and without scowl or WordNet; with and without each word's
# relatedness to the input; and once the grammar's tables, state by state.
# Usage: score_oracle.sh DUMPSCORE
# Exit status 0 when every case passes, 1 with each failure named.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
reference="$here/../../tools/ranking/dump.py"
program="${1:?dumpscore}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

for needed in /usr/share/dict/words /usr/share/dict/french /usr/share/dict/ngerman /usr/share/dict/scowl \
  /usr/share/wordnet/index.noun; do
  [ -e "$needed" ] || { echo "FAIL missing $needed (scripts/install-deps.sh test installs it)"; exit 1; }
done

# compare NAME WORD LIST OPTIONS...: both print the same lines, and some
compare() {
  local name="$1" word="$2" list="$3"; shift 3
  python3 "$reference" "$@" "$word" "$list" >"$work/reference" || { fail "$name: reference status $?"; return; }
  "$program" "$@" "$word" "$list" >"$work/ours" || { fail "$name: status $?"; return; }
  if [ ! -s "$work/reference" ]; then fail "$name: no lines"; return; fi
  if ! cmp -s "$work/reference" "$work/ours"; then
    fail "$name: $(wc -l <"$work/ours") lines against $(wc -l <"$work/reference"); first difference:\
 $(diff "$work/reference" "$work/ours" | sed -n '2p;4p' | tr '\n' ' ')"
    return
  fi
  echo "ok   $name ($(wc -l <"$work/ours") lines)"
}

words=/usr/share/dict/words
# name | word | list | options
while IFS='|' read -r name word list options; do
  [ -n "$name" ] || continue
  # shellcheck disable=SC2086
  compare "$name" "$word" "$list" $options
done <<EOF_CASES
short word|listen|$words|--no-related --phrases 20 --grammar
contractions and pronouns|I'm a dot, he'd|$words|--no-related --phrases 20
name|Albert Einstein|$words|--no-related --phrases 20
sentence|president of the united|$words|--no-related --phrases 20
accented letters|Bogotá Asunción|$words|--no-related --phrases 20
French list|président|/usr/share/dict/french|--no-related --phrases 20
German list|Straße|/usr/share/dict/ngerman|--no-related --phrases 20
without scowl|Albert Einstein|$words|--no-related --scowl $work/none --phrases 20
without WordNet|Albert Einstein|$words|--no-related --wordnet $work/none --phrases 20
related: a gloss's word|dormitory|$words|--phrases 20
related: a collocation|debit card|$words|--phrases 20
related: a word whose gloss names the input|the Morse code|$words|--phrases 20
related: a name|Albert Einstein|$words|--phrases 20
related: echoes of plurals|election results|$words|--phrases 20
related: a sentence|president of the united|$words|--phrases 20
related, without WordNet|dormitory|$words|--wordnet $work/none --phrases 20
EOF_CASES

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
