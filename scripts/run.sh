#!/usr/bin/env bash
# Installs what is missing, builds Lettrune (Release) and starts it. Any arguments are
# the word to search: scripts/run.sh tea
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/lettrune "$@"
