#!/usr/bin/env bash
# lettrune-list --phrases --best against a brute-force sort: every phrase in list order
# with its score (--scores), sorted stably by score, must be the best-first list, line for
# line (each line's words compared as a set: best first writes them in reading order), on the English list (scowl and WordNet installed) and on fixture lists; and the
# best-first order's slices, shares, samples and count are those of its whole list. Then
# phrases too many for the table (22 letters) are still ranked, and counted.
# Usage: best_phrases.sh PROGRAM
# Exit status 0 when every case passes, 1 with each failure named.
set -uo pipefail
program="${1:?program}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
ok() { echo "ok   $1"; }
tab=$'\t'

# Each line's words (before the tab) sorted, the lines kept in their order.
words_sorted() { python3 -c '
import sys
for line in sys.stdin.read().splitlines():
    text, _, score = line.partition("\t")
    sys.stdout.write(" ".join(sorted(text.split())) + ("\t" + score if score else "") + "\n")'; }

# brute NAME ARGS...: --best --scores is the list order's --scores sorted stably by score
brute() {
  local name="$1"; shift
  "$program" --phrases --scores "$@" >"$work/listed" || { fail "$name: list order, status $?"; return 1; }
  "$program" --phrases --best --scores "$@" >"$work/best" || { fail "$name: best first, status $?"; return 1; }
  # Best first writes a phrase's words in reading order: compare the words as sets.
  sort -s -t "$tab" -k2,2n "$work/listed" | words_sorted >"$work/sorted"
  words_sorted <"$work/best" >"$work/best.sorted" && mv "$work/best.sorted" "$work/best"
  if [ ! -s "$work/best" ]; then fail "$name: no phrases"; return 1; fi
  if ! cmp -s "$work/best" "$work/sorted"; then
    fail "$name: $(wc -l <"$work/best") lines against $(wc -l <"$work/sorted"); first difference: $(diff "$work/best" "$work/sorted" | sed -n '2p;4p' | tr '\n' ' ')"
    return 1
  fi
  ok "$name ($(wc -l <"$work/best") phrases)"
}

dict=(--dict /usr/share/dict/american-english)
brute "dormitory" "${dict[@]}" dormitory
brute "dormitory, words of 3 letters or more" "${dict[@]}" --min-length 3 dormitory
brute "dormitory, at most 3 words" "${dict[@]}" --max-words 3 dormitory
brute "dormitory, containing dirty, without rod" "${dict[@]}" --contain dirty --exclude rod dormitory
brute "clint eastwood, words of 3 letters or more" "${dict[@]}" --min-length 3 clint eastwood
brute "german, words of 4 letters or more" --dict /usr/share/dict/ngerman --min-length 4 stein haus

# Fixtures: words of the same letters (ties among them in list order), case variants.
printf 'eat\ntea\nate\nta\ne\nEat\nTEA\n' >"$work/eat"
brute "words of the same letters" --dict "$work/eat" eattea
printf 'Moor\ndirty\nmoor\nRoom\nDirty\n' >"$work/moor"
brute "case variants" --dict "$work/moor" dormitory
"$program" --phrases --best --dict "$work/moor" dormitory | LC_ALL=C sort >"$work/out"
# "moor" is spelled both ways, "Room" only with its capital, "dirty" both ways.
if [ "$(tr '\n' '|' <"$work/out")" = "dirty Room|dirty moor|" ]; then ok "a word spelled both ways is written in lower case"
else fail "case variants: '$(tr '\n' '|' <"$work/out")', not 'dirty Room|dirty moor|'"; fi

# The best-first list's own slices: the first line, a slice, the shares, a sample, the count.
"$program" --phrases --best "${dict[@]}" dormitory >"$work/whole"
[ "$(head -1 "$work/whole")" = "dirty room" ] && ok "dormitory's best phrase is dirty room" ||
  fail "dormitory's best phrase is '$(head -1 "$work/whole")'"
count="$("$program" --phrases --best --count "${dict[@]}" dormitory)"
[ "$count" = "$(wc -l <"$work/whole")" ] && [ "$count" = "$("$program" --phrases --count "${dict[@]}" dormitory)" ] &&
  ok "--best --count is the list's count ($count)" || fail "--best --count $count, $(wc -l <"$work/whole") lines"
"$program" --phrases --best --from 100 --lines 30 "${dict[@]}" dormitory |
  cmp -s - <(sed -n '100,129p' "$work/whole") && ok "--from 100 --lines 30" || fail "--from 100 --lines 30 differs"
for j in 1 2 3; do "$program" --phrases --best --job "$j/3" "${dict[@]}" dormitory; done |
  cmp -s - "$work/whole" && ok "--job 1/3 to 3/3 joined" || fail "--job 1/3 to 3/3 joined differ from the whole"
"$program" --phrases --best --sample 25 --seed 7 "${dict[@]}" dormitory >"$work/sample"
python3 - "$work/sample" "$work/whole" <<'PY' && ok "--sample 25 is in best-first order" || fail "--sample 25 is not a subsequence"
import sys
sample = open(sys.argv[1]).read().splitlines()
whole = open(sys.argv[2]).read().splitlines()
at = 0
for line in sample:
    while at < len(whole) and whole[at] != line:
        at += 1
    if at == len(whole):
        sys.exit(1)
    at += 1
sys.exit(0 if len(sample) == 25 else 1)
PY
"$program" --phrases --best --sample 25 --seed 7 --shuffle "${dict[@]}" dormitory | sort >"$work/shuffled"
sort "$work/sample" | cmp -s - "$work/shuffled" && ok "--sample --shuffle draws the same lines" ||
  fail "--sample --shuffle draws other lines"

# Too many phrases for the table: list order refuses, best first lists and ranks.
long() {
  local name="$1"; shift
  local started=$SECONDS
  if ! "$program" --phrases --best --scores --lines 20 "${dict[@]}" -- "$@" >"$work/long"; then
    fail "$name: status $?"; return
  fi
  if [ "$(wc -l <"$work/long")" != 20 ] || ! cut -f2 "$work/long" | sort -c -n 2>/dev/null; then
    fail "$name: $(wc -l <"$work/long") lines, scores not rising"; return
  fi
  local letters; letters="$(printf '%s' "$*" | tr -cd 'a-z' | fold -w1 | sort | tr -d '\n')"
  if ! cut -f1 "$work/long" | while read -r line; do
    [ "$(printf '%s' "$line" | tr 'A-Z' 'a-z' | tr -cd 'a-z' | fold -w1 | sort | tr -d '\n')" = "$letters" ] || exit 1
  done; then fail "$name: a phrase with other letters"; return; fi
  ok "$name: first 20 best in $((SECONDS - started)) s ($(head -1 "$work/long" | cut -f1))"
}
long "circumstantial evidence" circumstantial evidence
if "$program" --phrases --lines 1 "${dict[@]}" circumstantial evidence >/dev/null 2>"$work/err"; then
  fail "circumstantial evidence: the list order's table was expected to be too large"
elif grep -q "the table of phrases would need more than 256 MiB" "$work/err"; then
  ok "circumstantial evidence: the list order's table is too large, best first still lists"
else fail "circumstantial evidence: the list order refused with '$(cat "$work/err")'"; fi
# Its phrases are counted all the same (by remainders, without the table), on the default
# list, and best first counts the same phrases.
count="$("$program" --phrases --count circumstantial evidence 2>"$work/err")"
best="$("$program" --phrases --best --count circumstantial evidence 2>>"$work/err")"
if [[ "$count" =~ ^[1-9][0-9]*$ ]] && [ "$count" = "$best" ]; then
  ok "circumstantial evidence: counted, $count phrases, best first too"
else fail "circumstantial evidence: --count '$count', --best --count '$best' $(cat "$work/err")"; fi

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
