#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: once in a
# Release build (with the end-to-end tests in their own X servers), the engine's tests
# again as Windows programs under wine, once more with AddressSanitizer and
# UndefinedBehaviorSanitizer, and a minute of fuzzing the engine (clang, libFuzzer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs="$(nproc)"
# A compiler cache lets a later run skip what an earlier one compiled.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths under the checkout count relative to it, so another clone hits the same cache.
export CCACHE_BASEDIR="$PWD"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_TESTS=ON "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# The engine and its tests once more as Windows programs (mingw-w64), run under wine in a
# prefix kept in the build folder.
(cd cmake/windows-engine && cmake --preset windows-engine "${launcher[@]}" >/dev/null &&
  cmake --build --preset windows-engine -j"$jobs" && ctest --preset windows-engine -j"$jobs")
# The same engine and tests built by clang++ natively: the strict options under the
# second compiler.
(cd cmake/windows-engine && cmake --preset clang-engine "${launcher[@]}" >/dev/null &&
  cmake --build --preset clang-engine -j"$jobs" && ctest --preset clang-engine -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLETTRUNE_TESTS=ON -DLETTRUNE_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build build-sanitize -j"$jobs"
# The end-to-end tests run the Release program, the memory-limit test needs an
# address-space limit that sanitizers cannot run under, and the package is made of the
# Release program; the sanitized run covers the rest, with leak detection on.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -LE 'e2e|memorylimit|package')

# The engine's fuzzer: its own small clang build (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer), one test (label fuzz) that fuzzes for a minute from the
# seed corpus in tests/search/fuzz/corpus. A find is a crash file in build-fuzz; it
# becomes a row of the engine's doctest tables.
cmake -S tests/search/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$jobs"
(cd build-fuzz && ctest --output-on-failure -L fuzz)
