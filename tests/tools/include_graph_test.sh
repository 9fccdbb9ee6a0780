#!/usr/bin/env bash
# Usage: include_graph_test.sh TOOLS_DIR
# tools/include-graph.sh on small trees of two folders, a (ground floor) and b above it:
# the clean tree passes, and each fault, made once, fails with its own message.
set -euo pipefail
check=$1/include-graph.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

clean_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/a" "$work/src/b"
  printf '#pragma once\n' >"$work/src/a/a.h"
  printf '#include "a.h"\n#include <vector>\n#include "a.moc"\n' >"$work/src/a/a.cpp"
  printf 'add_library(lettrune_a STATIC a.cpp)\n' >"$work/src/a/CMakeLists.txt"
  printf '#pragma once\n#include "a.h"\n' >"$work/src/b/b.h"
  printf '#include "b.h"\n' >"$work/src/b/b.cpp"
  printf 'add_library(lettrune_b STATIC b.cpp)\ntarget_link_libraries(lettrune_b PUBLIC lettrune_a)\n' \
    >"$work/src/b/CMakeLists.txt"
}

# expect NAME STATUS MESSAGE: the check on the tree as it stands exits with STATUS and
# prints MESSAGE.
expect() {
  local output status=0
  output=$(bash "$check" "$work/src" a b 2>&1) || status=$?
  if [[ $status != "$2" ]] || ! grep -qF -- "$3" <<<"$output"; then
    echo "FAIL $1: status $status (wanted $2), output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

clean_tree
expect "a clean tree passes and shows its edge" 0 "b -> a   (b/b.h includes \"a.h\")"

clean_tree
printf '#include "b.h"\n' >>"$work/src/a/a.cpp"
expect "an upward include fails" 1 "upward include src/a -> src/b: a/a.cpp includes \"b.h\""
expect "the same include closes a cycle" 1 "src/a is on a cycle of includes"

clean_tree
printf 'add_library(lettrune_b STATIC b.cpp)\n' >"$work/src/b/CMakeLists.txt"
expect "an include without its link fails" 1 "src/b includes src/a but its CMakeLists.txt does not link lettrune_a"

clean_tree
printf 'target_link_libraries(lettrune_a PUBLIC lettrune_b)\n' >>"$work/src/a/CMakeLists.txt"
expect "a link with no include behind it fails" 1 "src/a links lettrune_b but includes nothing of src/b"

clean_tree
printf 'add_library(lettrune_b_extra INTERFACE)\n' >>"$work/src/b/CMakeLists.txt"
expect "a second library in a folder fails" 1 "src/b builds [lettrune_b lettrune_b_extra] instead of the one library lettrune_b"

clean_tree
sed -i 's/lettrune_a STATIC/lettrune_alpha STATIC/' "$work/src/a/CMakeLists.txt"
expect "a library not named after its folder fails" 1 "src/a builds [lettrune_alpha] instead of the one library lettrune_a"

clean_tree
mkdir "$work/src/c" && printf 'add_library(lettrune_c STATIC c.cpp)\n' >"$work/src/c/CMakeLists.txt"
expect "a folder without a floor fails" 1 "src/c has no floor"

clean_tree
printf '#pragma once\n' >"$work/src/b/a.h"
expect "one header name in two folders fails" 1 "a.h is in both src/a and src/b"

((failures == 0))
