#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs each for a bounded
# time, several at once. Each target keeps a working corpus in build/fuzz/corpus/<target>, seeded
# from fuzz/corpus/<target> (copies of the shipped files); crashes go to
# build/fuzz/artifacts/<target>/. Exits non-zero when any target finds a crash.
#
#   scripts/fuzz.sh                     every target for 60 s, as many at once as there are cores
#   scripts/fuzz.sh -t 600 -j 4 png     one target for ten minutes
#   scripts/fuzz.sh -s -t 3             the smoke run ./test.sh does (unoptimised build: it
#                                       compiles in about half the time, and 3 s only checks
#                                       that every target builds and runs)
#   scripts/fuzz.sh -r 1000000 -t 900   stop each at a million executions (or 900 s)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=-1
jobs=$(nproc)
preset=fuzz
while getopts "st:r:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    r) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    s) preset=fuzz-smoke ;;
    *) echo "usage: $0 [-s] [-t seconds] [-r runs] [-j parallel] [target...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(remote_config character_desc localisation prefs prefab scene png input_script
    plan_strings)
fi

cmake --preset "$preset" >/dev/null
build=("${targets[@]/#/fuzz_}")
cmake --build --preset "$preset" -j "$jobs" --target "${build[@]}" | grep -v '^\[' || true

out=build/$preset
mkdir -p "$out/logs"
run_one() {
  local t=$1 corpus=$out/corpus/$1 artifacts=$out/artifacts/$1
  mkdir -p "$corpus" "$artifacts"
  # halt_on_error etc. make the first report a crash the fuzzer keeps as an artifact.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -runs="$runs" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t" >"$out/logs/$t.log" 2>&1
}

failed=()
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if ! wait "${pids[$i]}"; then failed+=("$t"); fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  printf 'fuzz %-15s %10s executions  %s\n' "$t" "${execs:-?}" \
    "$( [[ " ${failed[*]} " == *" $t "* ]] && echo "FAILED: see $out/logs/$t.log" || echo ok)"
done
[ ${#failed[@]} -eq 0 ]
