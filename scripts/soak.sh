#!/usr/bin/env bash
# Soak: the whole roster played by the autoplay from a fresh install in the ASan + UBSan build
# (headless, --local-config, seed 7), with a preloaded probe that copies every preference state
# the game saves. Builds the asan tree if needed (it reads the release tree's baked assets).
# Passes when the run ends cleanly with no sanitizer report, every gallery file is a complete
# 512 x 421 PNG and every level boundary's saved state is consistent (scripts/support/soak_check.py).
# Usage: scripts/soak.sh [--keep DIR]   (DIR keeps the data folder, the saves and the log)
set -euo pipefail
cd "$(dirname "$0")/.."
keep=""
if [[ "${1:-}" == "--keep" ]]; then keep=$2; fi
if [[ ! -x build/asan/blushbox ]]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target blushbox -j 4
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/probe"
cc -O2 -shared -fPIC -Wall -Wextra -Werror -o "$work/save_probe.so" scripts/support/save_probe.c -ldl
start=$(date +%s)
status=0
# The probe is preloaded before the sanitizer runtime, which is told not to mind.
SAVE_PROBE_DIR="$work/probe" LD_PRELOAD="$work/save_probe.so" \
  ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:use_tls=0" \
  build/asan/blushbox --headless --local-config --seed 7 --autoplay makeup \
  --data-dir "$work/data" >"$work/log" 2>&1 || status=$?
wall=$(($(date +%s) - start))
echo "soak: exit $status after ${wall} s"
check=0
python3 scripts/support/soak_check.py "$work/data" "$work/probe" "$work/log" \
  build/release/assets assets/StreamingAssets/googlechar_config.json || check=$?
if [[ -n "$keep" ]]; then
  mkdir -p "$keep" && cp -r "$work/data" "$work/probe" "$work/log" "$keep/"
fi
if ((status != 0 || check != 0)); then
  tail -20 "$work/log"
  exit 1
fi
echo "soak: passed"
