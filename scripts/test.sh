#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build with all tests, then the
# non-GUI tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then the release
# build (warnings are errors at -O3 too; its tests are the debug ones, not run again).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
bash scripts/stress.sh 3
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# The fuzz targets, built with clang, run a few seconds each from their seed corpora (the
# corpora themselves replay in both test runs above under any compiler).
if command -v clang++ >/dev/null; then
  bash scripts/fuzz.sh "${QV_FUZZ_SECONDS:-2}"
fi
