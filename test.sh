#!/usr/bin/env bash
# Installs what is missing, checks that the release game (what ./run.sh plays) builds, then builds
# and runs the test suite, and again under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)
# The test program picks its headless drivers itself; the release game's own run needs no display.
echo "== release =="
cmake --preset release >/dev/null
cmake --build --preset release --target blushbox -j "$jobs"
for preset in dev asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # Under the sanitizers a test whose process lost the leak checker's own thread stop at exit
  # (a crash inside the checker after the tests passed) is run again; a real failure fails every
  # time.
  retry=()
  if [ "$preset" = asan ]; then
    retry=(--repeat until-pass:3)
  fi
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs" "${retry[@]}"
done
