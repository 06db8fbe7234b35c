#!/usr/bin/env bash
# Installs what is missing, checks that the release game (what ./run.sh plays) builds, then builds
# and runs the test suite, and again under ASan + UBSan, then gives each fuzz target a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
# The tests that run the game program fail, rather than skip, when it was not built.
export BLUSHBOX_REQUIRE_GAME=1
scripts/install-deps.sh
jobs=$(nproc)
# The plain suite is built in the release tree, so the engine and the game are compiled once for
# both the game and the tests; that tree also builds the baker and bakes the assets, which the
# sanitizer tree reads from there. The test program picks its headless drivers itself. The suite
# runs every benchmark once (BenchmarkSmoke), so a benchmark that breaks or hangs fails here.
echo "== release =="
cmake --preset release >/dev/null
cmake --build --preset release --target blushbox blushbox_tests blushbox_bench -j "$jobs"
ctest --preset release -j "$jobs"
echo "== asan =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# Under the sanitizers only a test whose process lost the leak checker's own thread stop at exit
# (its tests passed, then the checker crashed, known by its message) is run again; any other
# failure fails at once.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  python3 scripts/support/asan_retry.py "$jobs"
# Every loader of outside bytes under libFuzzer (clang, ASan + UBSan) for a few seconds each: a
# smoke test that the targets build and run; scripts/fuzz.sh runs them as long as asked.
echo "== fuzz =="
scripts/fuzz.sh -s -t 3 -j "$jobs"
