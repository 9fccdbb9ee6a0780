#!/usr/bin/env bash
# How high lettrune-list --phrases --best ranks well-known anagrams: for each line of
# famous_anagrams.tsv, the rank of the known answer (its words as a multiset, compared by
# their letters) among the best-first phrases of the input on the default list, and the
# shares found among the first 20 and the first 100 (of the answers whose words the list
# holds).
# Usage: bench/answers/famous.sh LETTRUNE_LIST [DEPTH]   (DEPTH: lines looked at, 1000)
set -uo pipefail
program="${1:?lettrune-list}"
depth="${2:-1000}"
here="$(cd "$(dirname "$0")" && pwd)"
python3 - "$program" "$depth" "$here/famous_anagrams.tsv" <<'PY'
import subprocess, sys, time
program, depth, table = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def key(phrase):
    return sorted("".join(c for c in w.upper() if c.isalpha()) for w in phrase.split())
rows, top20, top100, spellable = [], 0, 0, 0
known = {"".join(c for c in w.upper() if c.isalpha()) for w in open("/usr/share/dict/words", encoding="utf-8")}
for line in open(table, encoding="utf-8"):
    if line.startswith("#") or not line.strip():
        continue
    source, answer = line.rstrip("\n").split("\t")
    started = time.monotonic()
    out = subprocess.run([program, "--phrases", "--best", "--lines", str(depth), "--", *source.split()],
                         capture_output=True, text=True).stdout.splitlines()
    seconds = time.monotonic() - started
    # Whether the list spells every word of the answer, so that it is among the phrases.
    can = all(k in known for k in key(answer))
    rank = next((i + 1 for i, p in enumerate(out) if key(p) == key(answer)), None)
    spellable += can
    top20 += rank is not None and rank <= 20
    top100 += rank is not None and rank <= 100
    rows.append((source, answer, rank, can, seconds))
for source, answer, rank, can, seconds in rows:
    where = str(rank) if rank else (f"> {depth}" if can else "not spellable")
    print(f"| {source} | {answer} | {where} | {seconds:.2f} s |")
print(f"\nfirst 20: {top20} of {spellable} spellable ({100 * top20 / max(spellable, 1):.0f} %); "
      f"first 100: {top100} ({100 * top100 / max(spellable, 1):.0f} %); {len(rows)} anagrams")
PY
