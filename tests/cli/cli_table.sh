#!/usr/bin/env bash
# lettrune-list's command lines against what they must give: standard output (bytes),
# standard error and exit status, a table of cases. The expected lines come from the
# plain reference (reference.py), so the native program and the Windows one under wine
# are held to the same bytes.
# Usage: cli_table.sh PROGRAM                  the native program
#        cli_table.sh --wine PREFIX PROGRAM    a Windows .exe under wine, in PREFIX
# Exit status 0 when every case passes, 1 with each failure named.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wine_prefix=""
if [ "${1:-}" = --wine ]; then
  wine_prefix="$2"
  shift 2
  . "$here/../../scripts/wine-env.sh" "$wine_prefix"
  # Under ctest the wine session (scripts/wine-session.sh) has made the prefix and keeps
  # its server running. Run by hand on a new prefix, the table holds a session of its own.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$here/../../scripts/wine-session.sh" start "$wine_prefix"
    own_session=1
  fi
fi
program="${1:?program}"
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -z "${own_session:-}" ] || "$here/../../scripts/wine-session.sh" stop "$wine_prefix"' EXIT
failures=0

lettrune_list() {
  if [ -n "$wine_prefix" ]; then wine "$program" "$@"; else "$program" "$@"; fi
}
reference() { python3 "$here/reference.py" "$@"; }

# check NAME STATUS STDERR EXPECTED_FILE -- ARGUMENTS...: runs the program with its output
# in files (not pipes: wine's services would hold a pipe open) and compares.
check() {
  local name="$1" status="$2" stderr="$3" expected="$4"
  shift 5
  local got=0
  lettrune_list "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: status $got, not $status ($(head -c 300 "$work/err"))"; failures=$((failures + 1)); return
  fi
  if [ "$(cat "$work/err")" != "$stderr" ]; then
    echo "FAIL $name: standard error '$(head -c 300 "$work/err")', not '$stderr'"; failures=$((failures + 1)); return
  fi
  if ! cmp -s "$work/out" "$expected"; then
    echo "FAIL $name: standard output differs: $(cmp "$work/out" "$expected" 2>&1 | head -1)"
    diff "$work/out" "$expected" | head -20
    failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}
# expect TEXT: a file holding TEXT (printf's %b escapes).
expect() { printf '%b' "$1" >"$work/expected"; echo "$work/expected"; }
expect_reference() { reference "$@" >"$work/expected"; echo "$work/expected"; }

# Plain lists ---------------------------------------------------------------------------
check "plain" 0 "" "$(expect 'TEA\nTAE\nETA\nEAT\nATE\nAET\n')" -- tea
check "crlf" 0 "" "$(expect 'TEA\r\nTAE\r\nETA\r\nEAT\r\nATE\r\nAET\r\n')" -- --crlf tea
check "repeats" 0 "" "$(expect_reference lines BOOKKEEP '\n')" -- BookKeep
check "words joined with one blank" 0 "" "$(expect_reference lines 'TO BE' '\n')" -- to be
check "a word after --" 0 "" "$(expect_reference lines '-X' '\n')" -- -- -x
check "non-Latin-1 and accents" 0 "" "$(expect_reference lines 'ÉTÉ日本' '\r\n')" -- --crlf été日本
check "a surrogate pair is one character" 0 "" "$(expect '😀AB\n😀BA\nA😀B\nAB😀\nB😀A\nBA😀\n')" -- '😀ab'
check "a surrogate pair twice" 0 "" "$(expect '😀😀\n')" -- '😀😀'
check "pairs, accents and repeats" 0 "" "$(expect_reference lines 'É😀𐐀É😀A' '\r\n')" -- --crlf 'é😀𐐨é😀a'
check "a word holding a line feed" 0 "" "$(expect_reference lines $'A\nBA' '\n')" -- $'a\nba'
check "a word holding a carriage return" 0 "" "$(expect_reference lines $'A\rB' '\r\n')" -- --crlf $'a\rb'
check "upper-cased as the window does" 0 "" "$(expect 'STRASSE\n')" -- --lines 1 straße

# Counts --------------------------------------------------------------------------------
check "count" 0 "" "$(expect '34650\n')" -- --count mississippi
check "count of thirteen letters" 0 "" "$(expect '6227020800\n')" -- --count abcdefghijklm
check "count of 40 A and a B" 0 "" "$(expect '41\n')" -- --count AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB
check "count of 26 letters" 0 "" "$(expect '403291461126605635584000000\n')" -- --count abcdefghijklmnopqrstuvwxyz
check "count with crlf" 0 "" "$(expect '6\r\n')" -- --count --crlf tea
check "count of a pair and two letters" 0 "" "$(expect '6\n')" -- --count '😀ab'

# Slices --------------------------------------------------------------------------------
check "slice at the start" 0 "" "$(expect_reference lines BANANA '\n' 1 4)" -- --lines 4 banana
check "slice in the middle" 0 "" "$(expect_reference lines BANANA '\n' 17 5)" -- --from 17 --lines 5 banana
check "slice running past the end" 0 "" "$(expect_reference lines BANANA '\n' 58 10)" -- --from=58 --lines=10 banana
check "slice past the end" 0 "" "$(expect '')" -- --from 61 banana
check "slice of thirteen letters at line 3000000001" 0 "" \
  "$(expect "$(reference nth-distinct ABCDEFGHIJKLM 3000000001)\n$(reference nth-distinct ABCDEFGHIJKLM 3000000002)\n")" \
  -- --from 3000000001 --lines 2 abcdefghijklm
check "slice past 2^64 lines" 0 "" "$(expect 'ZYXWVUTSRQPONMLKJIHGFEDCBA\n')" \
  -- --from 403291461126605635584000000 abcdefghijklmnopqrstuvwxyz
# Across line 2^64, the last a 64-bit number names: distinct, repeated with accents, and
# paired words, many lines each so that the steps past it are taken.
for from in 18446744073709551615 18446744073709551616 18446744073709551617; do
  check "slice of 25 letters from line $from" 0 "" \
    "$(expect_reference lines-at ABCDEFGHIJKLMNOPQRSTUVWXY '\n' "$from" 700)" -- --from "$from" --lines 700 abcdefghijklmnopqrstuvwxy
  check "slice of a phrase with accents from line $from" 0 "" \
    "$(expect_reference lines-at 'ÉLAN VITAL À LA FRANÇAISE' '\n' "$from" 700)" -- --from "$from" --lines 700 'élan vital à la française'
  check "slice of pairs and repeats from line $from" 0 "" \
    "$(expect_reference lines-at '😀BCDEFGHIJKLMNOPQ😀STUVWXYZ' '\n' "$from" 300)" -- --from "$from" --lines 300 '😀bcdefghijklmnopq😀stuvwxyz'
done

# Ranks ---------------------------------------------------------------------------------
check "rank of the first line" 0 "" "$(expect '1\n')" -- --rank tea tea
check "rank of the last line" 0 "" "$(expect '6\n')" -- --rank AET tea
check "rank of line 3000000001 of thirteen" 0 "" "$(expect '3000000001\n')" \
  -- --rank "$(reference nth-distinct ABCDEFGHIJKLM 3000000001)" abcdefghijklm
check "rank of no arrangement" 1 "lettrune-list: 'TEX' is not an arrangement of TEA: the word has no X" "$(expect '')" \
  -- --rank tex tea
check "rank of too many of a letter" 1 "lettrune-list: 'TTA' is not an arrangement of TEA: the word has T only 1 time" \
  "$(expect '')" -- --rank tta tea
check "rank of nothing" 1 "lettrune-list: '' is not an arrangement of LISTEN: it has 0 characters, the word has 6" \
  "$(expect '')" -- --rank '' listen
check "rank of a pattern's characters" 1 "lettrune-list: 'T?A' is not an arrangement of TEA: the word has no ?" \
  "$(expect '')" -- --rank 't?a' tea
check "match of an escaped ? and *" 0 "" "$(expect 'A?*B\n')" -- --match 'a\?\**' 'a?*b'
check "match of an escaped backslash" 0 "" "$(expect 'B\\A\n')" -- --match 'b\\?' 'a\b'
check "rank with ? and * in the word" 0 "" "$(expect '1\n')" -- --rank 'a?*' 'a?*' 
check "rank with a pair" 0 "" "$(expect '4\n')" -- --rank 'AB😀' '😀ab'
check "rank of line 2^64" 0 "" "$(expect '18446744073709551616\n')" \
  -- --rank "$(reference lines-at ABCDEFGHIJKLMNOPQRSTUVWXY '' 18446744073709551616 1)" abcdefghijklmnopqrstuvwxy

# Patterns ------------------------------------------------------------------------------
check "match in a slice" 0 "" "$(expect_reference lines BANANA '\n' 30 31 '?????B')" -- --match '?????B' --from 30 banana
check "match with a star" 0 "" "$(expect_reference lines BOOKKEEP '\n' 1 '' 'K*E?')" -- --match 'k*e?' bookkeep
check "match of a plain arrangement" 0 "" "$(expect 'ETA\n')" -- --match eta tea
check "match counted" 0 "" "$(expect '3628800\n')" -- --count --match '?K*E?A' abcdefghijklm
check "match that cannot be" 1 "lettrune-list: no line matches TEX: the word has no X" "$(expect '')" -- --match tex tea
check "match counted that cannot be" 0 "" "$(expect '0\n')" -- --count --match 'T?' tea
check "match of one fixed character too few" 1 "lettrune-list: no line matches T: the pattern fixes 1 character, the word has 3" \
  "$(expect '')" -- --match t tea
check "match with two stars" 2 "lettrune-list: a pattern holds at most one *" "$(expect '')" -- --match '*E*' tea
check "match where ? is a pair" 0 "" "$(expect 'A😀B\nB😀A\n')" -- --match '?😀?' '😀ab'
check "match of the wrong length counts characters" 1 \
  "lettrune-list: no line matches ??: the pattern fixes 2 characters, the word has 3" "$(expect '')" -- --match '??' '😀ab'
check "match across 2^64 lines" 0 "" "$(expect_reference lines-at ABCDEFGHIJKLMNOPQRSTUVWXY '\n' 18446744073709551611 12)" \
  -- --match '*' --from 18446744073709551611 --lines 12 abcdefghijklmnopqrstuvwxy
check "match past 2^64 lines" 0 "" \
  "$(expect_reference lines-at 'ÉLAN VITAL À LA FRANÇAISE' '\n' 18446744073709551617 3000 '*A?')" \
  -- --match '*a?' --from 18446744073709551617 --lines 3000 'élan vital à la française'

# Jobs and samples ----------------------------------------------------------------------
check "job 2 of 3" 0 "" "$(expect_reference lines ABCD '\n' 9 8)" -- --job 2/3 abcd
check "the last of seven jobs of fifteen lines" 0 "" "$(expect_reference lines AABBBB '\n' 13 3)" -- --job 7/7 aabbbb
check "job of the matches" 0 "" \
  "$(reference lines BOOKKEEP '\n' 1 '' 'K*E?' | sed -n 73,144p >"$work/expected"; echo "$work/expected")" \
  -- --job 2/5 --match 'k*e?' bookkeep
for jobs in 1 4 7 24 30; do
  for job in $(seq 1 "$jobs"); do lettrune_list --job "$job/$jobs" ABBCD </dev/null; done >"$work/joined"
  check "$jobs jobs joined are the whole list" 0 "" "$work/joined" -- abbcd
done
check "sample of five letters" 0 "" "$(reference sample ABCDE 7 42 >"$work/expected"; echo "$work/expected")" \
  -- --sample 7 --seed 42 abcde
check "sample shuffled" 0 "" "$(reference sample ABCDE 7 42 shuffle >"$work/expected"; echo "$work/expected")" \
  -- --sample 7 --seed 42 --shuffle abcde
check "sample of repeats" 0 "" "$(reference sample BOOKKEEP 30 9 >"$work/expected"; echo "$work/expected")" \
  -- --sample 30 --seed 9 bookkeep
check "sample of more lines than the list has" 0 "" "$(expect_reference lines TEA '\n')" -- --sample 9 --seed 1 tea

# Words ---------------------------------------------------------------------------------
printf 'ate\nEat\neat\neta\nTea\nit'"'"'s\nab\xf0\x9f\x98\x80\n\xf0\x9f\x98\x80\xf0\x9f\x98\x80\n' >"$work/words"
words_file="$work/words"
if [ -n "$wine_prefix" ]; then words_file="$(winepath -w "$work/words" 2>/dev/null)"; fi
check "words of a word list" 0 "" "$(expect '1\tTea\n3\teta\n4\tEat\n5\tate\n')" -- "--words=$words_file" tea
check "words with an apostrophe" 0 "" "$(expect '1\tit'"'"'s\n')" -- "--words=$words_file" "IT'S"
check "words with a pair" 0 "" "$(expect '4\tab😀\n')" -- "--words=$words_file" '😀ab'
check "words of a missing word list" 1 \
  "lettrune-list: cannot read the word list /nonexistent/words: No such file or directory" "$(expect '')" \
  -- --words=/nonexistent/words tea
check "words of a list named by --dict" 0 "" "$(expect '1\tTea\n3\teta\n4\tEat\n5\tate\n')" -- --words --dict "$words_file" tea
mkdir "$work/folder"
words_folder="$work/folder"
if [ -n "$wine_prefix" ]; then words_folder="$(winepath -w "$work/folder" 2>/dev/null)"; fi
check "a folder as the word list" 1 "lettrune-list: cannot read the word list $words_folder: Is a directory" "$(expect '')" \
  -- --words --dict "$words_folder" tea
check "the word list where the word goes" 2 \
  "lettrune-list: '/usr/share/dict/words' looks like a file, not a word: name a word list with --dict FILE" "$(expect '')" \
  -- --words /usr/share/dict/words tea

# Words within and phrases ----------------------------------------------------------------
# "Dirty" is "dirty" spelled again (one word); été and ete are one word when accents fold.
printf 'dirty\nroom\nDirty\nmoor\nroomy\ndirt\nrid\nmoo\ntry\nt\nrim\ntoy\nrod\n\xc3\xa9t\xc3\xa9\nete\nT\xc3\xa9\n' >"$work/answers"
answers_file="$work/answers"
if [ -n "$wine_prefix" ]; then answers_file="$(winepath -w "$work/answers" 2>/dev/null)"; fi
check "phrases, longest words first" 0 "" "$(expect 'dirty moor\ndirty room\nroomy dirt\nrid moo try\nrod rim toy\n')" \
  -- --phrases --min-length 3 --dict "$answers_file" dormitory
check "phrases counted" 0 "" "$(expect '6\n')" -- --phrases --count --dict "$answers_file" dormitory
check "a slice of phrases with CR LF" 0 "" "$(expect 'dirty room\r\nroomy dirt\r\n')" \
  -- --phrases --from 2 --lines 2 --min-length 3 --crlf --dict "$answers_file" dormitory
check "phrases past the end" 0 "" "$(expect '')" -- --phrases --from 6 --min-length 3 --dict "$answers_file" dormitory
check "phrases of two words holding room" 0 "" "$(expect 'room dirty\n')" \
  -- --phrases --max-words 2 --contain room --dict "$answers_file" Dormi-tory
check "phrases without dirty" 0 "" "$(expect 'roomy dirt\nrid moo try\nrod rim toy\n')" \
  -- --phrases --exclude DIRTY --min-length 3 --dict "$answers_file" dormitory
check "phrases with accents" 0 "" "$(expect 'ete T\xc3\xa9\n')" -- --phrases --dict "$answers_file" "eté te"
check "phrases with accents folded" 0 "" "$(expect '\xc3\xa9t\xc3\xa9 T\xc3\xa9\n')" \
  -- --phrases --fold-accents --dict "$answers_file" "ete te"
check "phrases holding letters the word lacks" 1 "lettrune-list: the letters of DORMITORY do not hold those of zoo" \
  "$(expect '')" -- --phrases --contain zoo --dict "$answers_file" dormitory
check "words within, most letters first" 0 "" "$(expect 'dirty\nroomy\ndirt\nmoor\nroom\n')" \
  -- --within --min-length 4 --dict "$answers_file" dormitory
check "words within with a blank" 0 "" "$(expect 'mo[o]r\nro[o]m\nmo[o]\nr[i]d\nr[i]m\nrod\n')" \
  -- --within --blanks 1 --min-length 3 --dict "$answers_file" dorm
check "words within counted" 0 "" "$(expect '5\n')" -- --within --count --min-length 4 --dict "$answers_file" dormitory
lettrune_list --phrases --dict "$answers_file" dormitory </dev/null >"$work/all_phrases"
for jobs in 1 4 7; do
  for job in $(seq 1 "$jobs"); do
    lettrune_list --phrases --job "$job/$jobs" --dict "$answers_file" dormitory </dev/null
  done >"$work/joined"
  check "$jobs jobs of the phrases joined are all of them" 0 "" "$work/joined" -- --phrases --dict "$answers_file" dormitory
done
check "job 2 of 4 of the phrases" 0 "" "$(sed -n 2,3p "$work/all_phrases" >"$work/expected"; echo "$work/expected")" \
  -- --phrases --job 2/4 --dict "$answers_file" dormitory
check "sample of the phrases" 0 "" \
  "$(reference sample-of "$work/all_phrases" 4 42 >"$work/expected"; echo "$work/expected")" \
  -- --phrases --sample 4 --seed 42 --dict "$answers_file" dormitory
check "sample of the words within, shuffled" 0 "" \
  "$(lettrune_list --within --dict "$answers_file" dormitory </dev/null >"$work/all_within"
     reference sample-of "$work/all_within" 5 3 shuffle >"$work/expected"; echo "$work/expected")" \
  -- --within --sample 5 --seed 3 --shuffle --dict "$answers_file" dormitory
check "phrases of a folder" 1 "lettrune-list: cannot read the word list $words_folder: Is a directory" "$(expect '')" \
  -- --phrases --dict "$words_folder" tea
check "blanks with phrases" 2 "lettrune-list: --blanks goes with --within" "$(expect '')" -- --phrases --blanks 1 tea
# Small problems that no limit of the phrase table refuses: 130 letters of 26 kinds (more
# remainders than 2^62), and a phrase of 1202 words.
alphabet=abcdefghijklmnopqrstuvwxyz
five="$alphabet$alphabet$alphabet$alphabet$alphabet"
printf '%s\n' "$five" >"$work/five"
printf 'a\n' >"$work/a"
five_file="$work/five"
a_file="$work/a"
if [ -n "$wine_prefix" ]; then
  five_file="$(winepath -w "$work/five" 2>/dev/null)"
  a_file="$(winepath -w "$work/a" 2>/dev/null)"
fi
check "phrases of 130 letters of 26 kinds" 0 "" "$(expect "$five\n")" -- --phrases --dict "$five_file" "$five"
check "phrases of 130 letters, one word" 0 "" "$(expect "$five\n")" -- --phrases --max-words 1 --dict "$five_file" "$five"
check "phrases of 130 letters, the whole word contained" 0 "" "$(expect "$five\n")" \
  -- --phrases --contain "$five" --dict "$five_file" "$five"
check "phrases of 1202 words counted" 0 "" "$(expect '1\n')" \
  -- --phrases --count --dict "$a_file" "$(printf 'a%.0s' $(seq 1202))"
check "a phrase of 1202 words" 0 "" "$(expect "$(printf 'a %.0s' $(seq 1201))a\n")" \
  -- --phrases --dict "$a_file" "$(printf 'a%.0s' $(seq 1202))"
# A list saved decomposed (cafe and U+0301, as macOS saves it) against a word typed either
# way: compared composed, written as the list spells it.
printf 'cafe\xcc\x81\nface\nau\nlait\n' >"$work/decomposed"
decomposed_file="$work/decomposed"
if [ -n "$wine_prefix" ]; then decomposed_file="$(winepath -w "$work/decomposed" 2>/dev/null)"; fi
check "phrases of a list saved decomposed, the word composed" 0 "" "$(expect 'cafe\xcc\x81 lait au\n')" \
  -- --phrases --dict "$decomposed_file" 'café au lait'
check "phrases of a list saved decomposed, the word decomposed" 0 "" "$(expect 'cafe\xcc\x81 lait au\n')" \
  -- --phrases --dict "$decomposed_file" "$(printf 'cafe\xcc\x81 au lait')"
check "words within a decomposed word" 0 "" "$(expect 'cafe\xcc\x81\n')" \
  -- --within --dict "$decomposed_file" "$(printf 'cafe\xcc\x81')"
check "words within, a decomposed list, accents folded" 0 "" "$(expect 'cafe\xcc\x81\nface\n')" \
  -- --within --fold-accents --min-length 4 --dict "$decomposed_file" cafe
check "words of a list saved decomposed" 0 "" "$(expect '1\tcafe\xcc\x81\n')" -- --words --dict "$decomposed_file" café
# Entries that are not UTF-8 are left out, counted on standard error, and hide no entry.
printf 'tea\n\xff\xfeeat\nat\xc3e\nate\n' >"$work/mangled"
mangled_file="$work/mangled"
if [ -n "$wine_prefix" ]; then mangled_file="$(winepath -w "$work/mangled" 2>/dev/null)"; fi
mangled_note="lettrune-list: 2 entries of the word list $mangled_file are not UTF-8: left out"
check "words within of a list with entries not UTF-8" 0 "$mangled_note" "$(expect 'ate\ntea\n')" \
  -- --within --dict "$mangled_file" tea
check "phrases of a list with entries not UTF-8" 0 "$mangled_note" "$(expect 'ate\ntea\n')" \
  -- --phrases --dict "$mangled_file" tea
check "words of a list with entries not UTF-8" 0 "$mangled_note" "$(expect '1\ttea\n5\tate\n')" \
  -- --words --dict "$mangled_file" tea

# Word lists that can be read only once ---------------------------------------------------
# A pipe, standard input, a process substitution or a FIFO is read once, from its start:
# nothing of it is lost to a look before the reading. The list is 20 KiB, its answers at
# both ends. Natively: wine has no FIFOs and no /dev/stdin.
if [ -z "$wine_prefix" ]; then
  { printf 'dirty\nroom\nabacus\n'; yes xyzzy | head -n 3000; printf 'dormitory\n'; } >"$work/once"
  # check_once NAME EXPECTED HOW -- ARGUMENTS...: the list handed over HOW (stdin: a pipe
  # into /dev/stdin; substitution: a pipe at /dev/fd/N, as <(cat FILE) gives; fifo: a
  # FIFO that a writer fills once) where LIST stands among the arguments; status 0 and
  # nothing on standard error, within 20 seconds.
  check_once() {
    local name="$1" expected="$2" how="$3" got=0 feed
    shift 4
    case "$how" in
      stdin) cat "$work/once" | timeout 20 "$program" "${@/#LIST//dev/stdin}" >"$work/out" 2>"$work/err" || got=$? ;;
      substitution)
        exec {feed}< <(cat "$work/once")
        timeout 20 "$program" "${@/#LIST//dev/fd/$feed}" >"$work/out" 2>"$work/err" </dev/null || got=$?
        exec {feed}<&- ;;
      fifo)
        rm -f "$work/fifo" && mkfifo "$work/fifo"
        (cat "$work/once" >"$work/fifo" &)
        timeout 20 "$program" "${@/#LIST/$work/fifo}" >"$work/out" 2>"$work/err" </dev/null || got=$?
        timeout 1 cat "$work/fifo" >/dev/null 2>&1 ;; # a writer left waiting goes
    esac
    if [ "$got" != 0 ] || [ -s "$work/err" ] || ! cmp -s "$work/out" "$expected"; then
      echo "FAIL $name: status $got, '$(head -c 200 "$work/err")', output '$(head -c 200 "$work/out" | tr '\n' ' ')'"
      failures=$((failures + 1)); return
    fi
    echo "ok   $name"
  }
  for how in stdin substitution fifo; do
    check_once "words within of a list read through $how" "$(expect 'dormitory\ndirty\nroom\n')" "$how" \
      -- --within --dict LIST dormitory
    check_once "phrases of a list read through $how" "$(expect 'dormitory\ndirty room\n')" "$how" \
      -- --phrases --dict LIST dormitory
    check_once "words of a list read through $how" "$(expect '1\tabacus\n')" "$how" -- --words --dict LIST abacus
  done
fi

# Usage ---------------------------------------------------------------------------------
check "version" 0 "" "$(expect 'lettrune-list 1.1.3\n')" -- --version
check "no word" 2 "lettrune-list: no word given (see --help)" "$(expect '')" --
check "an empty word" 2 "lettrune-list: the word is empty" "$(expect '')" -- ''
check "unknown option" 2 "lettrune-list: unknown option '--bogus' (see --help)" "$(expect '')" -- --bogus tea
check "from grouped as the window takes it" 0 "" \
  "$(expect "$(reference nth-distinct ABCDEFGHIJKLM 3000000001)\n$(reference nth-distinct ABCDEFGHIJKLM 3000000002)\n")" \
  -- --from 3,000,000,001 --lines 2 abcdefghijklm
check "from zero" 2 "lettrune-list: --from takes a line number from 1, not '0'" "$(expect '')" -- --from 0 tea
check "lines not a number" 2 "lettrune-list: --lines takes a number of lines, not 'ten'" "$(expect '')" -- --lines ten tea
check "a value missing" 2 "lettrune-list: --rank needs a value" "$(expect '')" -- tea --rank
check "rank and count" 2 "lettrune-list: --rank, --words and --count go alone (--count may count the lines of --match)" \
  "$(expect '')" -- --count --rank tea tea

# Help ----------------------------------------------------------------------------------
got=0
lettrune_list --help >"$work/help" 2>"$work/err" </dev/null || got=$?
if [ "$got" = 0 ] && head -1 "$work/help" | grep -q '^Usage: lettrune-list ' && [ ! -s "$work/err" ]; then
  echo "ok   help"
else
  echo "FAIL help: status $got, '$(head -1 "$work/help")'"; failures=$((failures + 1))
fi

# A failed write, and a reader that stops early ------------------------------------------
got=0
lettrune_list tea >/dev/full 2>"$work/err" </dev/null || got=$?
if [ "$got" = 1 ] && [ "$(cat "$work/err")" = "lettrune-list: cannot write the output: No space left on device" ]; then
  echo "ok   full device"
else
  echo "FAIL full device: status $got, '$(cat "$work/err")'"; failures=$((failures + 1))
fi
# Standard output a regular file: the bytes go through the file writer's blocks (2 MiB);
# nine letters fill two, the last one written at exit. An appended file keeps what it held.
check "nine letters to a file, more than a block" 0 "" "$(expect_reference lines ABCDEFGHI '\r\n')" -- --crlf abcdefghi
printf 'EARLIER\n' >"$work/appended"
got=0
lettrune_list tea >>"$work/appended" 2>"$work/err" </dev/null || got=$?
if [ "$got" = 0 ] && cmp -s "$work/appended" "$(expect 'EARLIER\nTEA\nTAE\nETA\nEAT\nATE\nAET\n')" && [ ! -s "$work/err" ]; then
  echo "ok   appended to a file"
else
  echo "FAIL appended to a file: status $got, '$(head -c 200 "$work/err")'"; failures=$((failures + 1))
fi
# A write the file-size limit stops (SIGXFSZ ignored, so the write fails with EFBIG) is
# reported by the writer's thread as any other failed write. Native only: wine has no limit.
if [ -z "$wine_prefix" ]; then
  got=0
  (trap '' XFSZ; ulimit -f 128; exec "$program" abcdefghi) >"$work/limited" 2>"$work/err" </dev/null || got=$?
  if [ "$got" = 1 ] && [ "$(cat "$work/err")" = "lettrune-list: cannot write the output: File too large" ]; then
    echo "ok   file-size limit"
  else
    echo "FAIL file-size limit: status $got, '$(head -c 200 "$work/err")'"; failures=$((failures + 1))
  fi
fi
# Twelve letters would take seconds to write whole; head takes 3 lines and leaves. The
# program ends at once (killed by SIGPIPE natively, or status 1), quietly.
start=$(date +%s)
statuses="$( (lettrune_list abcdefghijkl 2>"$work/err" </dev/null; echo "$?" >"$work/status") | head -n 3 >"$work/out"; cat "$work/status")"
took=$(( $(date +%s) - start ))
if cmp -s "$work/out" "$(expect 'ABCDEFGHIJKL\nABCDEFGHIJLK\nABCDEFGHIKJL\n')" && [ ! -s "$work/err" ] \
   && { [ "$statuses" = 141 ] || [ "$statuses" = 1 ]; } && [ "$took" -lt 20 ]; then
  echo "ok   early-closing reader"
else
  echo "FAIL early-closing reader: status $statuses after ${took}s, '$(head -c 200 "$work/err")'"; failures=$((failures + 1))
fi

[ "$failures" = 0 ] || { echo "$failures failing"; exit 1; }
