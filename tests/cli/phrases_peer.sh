#!/usr/bin/env bash
# lettrune-list's --phrases and --within against two peers: Debian's `an`, run as a black
# box on a list of plain lower-case words (the lower-case a–z entries of wamerican), and
# the plain reference phrases_reference.py on that list and on the French and German
# lists (wfrench, wngerman), with and without folded accents. Sets are compared: each
# phrase's words sorted, the phrases sorted. Counts (--count) and slices (--from/--lines)
# are held to the full list. Natively only (an is a Linux program).
# Usage: phrases_peer.sh PROGRAM
# Exit status 0 when every case passes, 1 with each failure named.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:?program}"
an=/usr/games/an
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

for needed in "$an" /usr/share/dict/american-english /usr/share/dict/french /usr/share/dict/ngerman; do
  [ -e "$needed" ] || { echo "FAIL missing $needed (scripts/install-deps.sh test installs it)"; exit 1; }
done
plain="$work/plain"
LC_ALL=C grep -E '^[a-z]+$' /usr/share/dict/american-english >"$plain"

sorted_phrases() { python3 -c '
import sys
lines = sorted(" ".join(sorted(l.split())) for l in sys.stdin.read().splitlines())
sys.stdout.write("".join(l + "\n" for l in lines))'; }

# same NAME FILE_A FILE_B: the two sets are equal, and not empty
same() {
  if [ ! -s "$2" ]; then fail "$1: no lines"; return 1; fi
  if ! cmp -s "$2" "$3"; then
    fail "$1: $(wc -l <"$2") lines against $(wc -l <"$3"); first difference: $(diff "$2" "$3" | sed -n 2p)"; return 1
  fi
  echo "ok   $1 ($(wc -l <"$2") lines)"
}

# an_phrases NAME WORD AN_OPTIONS -- OUR_OPTIONS: the phrase sets of an and ours
an_phrases() {
  local name="$1" word="$2"; shift 2
  local an_options=() ours=()
  while [ "$1" != -- ]; do an_options+=("$1"); shift; done; shift
  ours=("$@")
  "$an" -d "$plain" "${an_options[@]}" "$word" | sorted_phrases >"$work/an"
  "$program" --phrases --dict "$plain" "${ours[@]}" -- "$word" >"$work/list" || { fail "$name: status $?"; return; }
  sorted_phrases <"$work/list" >"$work/ours"
  same "an: $name" "$work/ours" "$work/an" || return
  # the count is exact, and the lines are distinct
  local count; count="$("$program" --phrases --count --dict "$plain" "${ours[@]}" -- "$word")"
  [ "$count" = "$(wc -l <"$work/list")" ] || fail "$name: --count $count, $(wc -l <"$work/list") lines"
  [ "$(sort -u "$work/ours" | wc -l)" = "$count" ] || fail "$name: repeated phrases"
  # a slice in the middle is those lines of the whole list
  local from=$(( count / 3 + 1 ))
  "$program" --phrases --from "$from" --lines 25 --dict "$plain" "${ours[@]}" -- "$word" >"$work/slice"
  sed -n "${from},$((from + 24))p" "$work/list" | cmp -s - "$work/slice" || fail "$name: --from $from --lines 25 differs"
}

an_phrases "dormitory" dormitory -m 1 -- --min-length 1
an_phrases "dormitory, min 3" dormitory -m 3 -- --min-length 3
an_phrases "clint eastwood, min 3" "clint eastwood" -m 3 -- --min-length 3
an_phrases "clint eastwood, min 4, at most 2 words" "clint eastwood" -m 4 -l 2 -- --min-length 4 --max-words 2
an_phrases "eleven plus two, min 3, at most 3 words" "eleven plus two" -m 3 -l 3 -- --min-length 3 --max-words 3
an_phrases "tea time, contain tea" "tea time" -m 2 -c tea -- --min-length 2 --contain tea
an_phrases "listen silent, min 2, contain enlist" "listen silent" -m 2 -c enlist -- --min-length 2 --contain enlist
an_phrases "the morse code, min 4" "the morse code" -m 4 -- --min-length 4

# --within against an -w
an_within() {
  local name="$1" word="$2" minimum="$3"
  "$an" -d "$plain" -w -m "$minimum" "$word" | LC_ALL=C sort >"$work/an"
  "$program" --within --min-length "$minimum" --dict "$plain" -- "$word" >"$work/list" || { fail "$name: status $?"; return; }
  LC_ALL=C sort <"$work/list" >"$work/ours"
  same "an -w: $name" "$work/ours" "$work/an"
}
an_within "interrogation" interrogation 1
an_within "dormitory, min 4" dormitory 4
an_within "clint eastwood, min 3" "clint eastwood" 3

# The French and German lists against the plain reference, accents kept and folded.
reference_phrases() {
  local name="$1" list="$2" word="$3" minimum="$4" most="$5" fold="$6"; shift 6
  local options=(--min-length "$minimum")
  [ "$most" != 0 ] && options+=(--max-words "$most")
  [ "$fold" = 1 ] && options+=(--fold-accents)
  for contained in "$@"; do options+=(--contain "$contained"); done
  python3 "$here/phrases_reference.py" phrases "$list" "$word" "$minimum" "$most" "$fold" "$@" >"$work/reference"
  "$program" --phrases --dict "$list" "${options[@]}" -- "$word" | sorted_phrases >"$work/ours"
  same "reference: $name" "$work/ours" "$work/reference"
}
reference_within() {
  local name="$1" list="$2" word="$3" minimum="$4" blanks="$5" fold="$6"
  local options=(--min-length "$minimum" --blanks "$blanks")
  [ "$fold" = 1 ] && options+=(--fold-accents)
  python3 "$here/phrases_reference.py" within "$list" "$word" "$minimum" "$blanks" "$fold" >"$work/reference"
  "$program" --within --dict "$list" "${options[@]}" -- "$word" | tr -d '[]' | LC_ALL=C sort >"$work/ours"
  LC_ALL=C sort "$work/reference" >"$work/reference.sorted"
  same "reference: $name" "$work/ours" "$work/reference.sorted"
}
french=/usr/share/dict/french
german=/usr/share/dict/ngerman
reference_phrases "French étoile filante, accents kept, min 4" "$french" "étoile filante" 4 0 0
reference_phrases "French etoile filante, accents folded, min 4" "$french" "etoile filante" 4 0 1
reference_phrases "French élève, accents kept" "$french" "élève" 2 0 0
reference_phrases "French eleve, folded, at most 2 words" "$french" "eleve" 1 2 1
reference_phrases "German Straßenbahn, min 4" "$german" "Straßenbahn" 4 0 0
reference_phrases "German strassenbahn, folded, min 4, contain bahn" "$german" "strassenbahn" 4 0 1 bahn
reference_phrases "German Bürgermeister, folded, min 5" "$german" "Bürgermeister" 5 0 1
reference_within "French étoile, accents kept" "$french" "étoile" 3 0 0
reference_within "French etoile, folded" "$french" "etoile" 3 0 1
reference_within "French etoile, folded, one blank" "$french" "etoile" 6 1 1
reference_within "German Übermut, folded, two blanks" "$german" "Übermut" 6 2 1
reference_within "German grün, kept" "$german" "grün" 1 0 0

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
