#!/usr/bin/env bash
# Builds the fuzz targets (build/fuzz, clang) and runs them side by side for
# a longer time than CI does, then prints each one's figures: executions,
# executions a second, corpus entries and size, crashes.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]     (default 600 s; all five)
# Targets: script http_response zip ico gif. Inputs found go to
# build/fuzz/fuzz-work/corpus/<target> (later runs start from them too);
# a failing input to build/fuzz/fuzz-work/crashes/, the whole output of each
# run to build/fuzz/fuzz-work/logs/<target>.log (fuzz/run-target.sh writes
# it; what it prints goes to <target>.out).
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script http_response zip ico gif)

bash scripts/build.sh --fuzz-only >/dev/null || { echo "fuzz: build failed" >&2; exit 1; }
work=build/fuzz/fuzz-work
mkdir -p "$work/logs"

for t in "${targets[@]}"; do
  ( bash fuzz/run-target.sh "build/fuzz/bin/fuzz_$t" "$t" "$seconds" "$work" > "$work/logs/$t.out" 2>&1
    echo $? > "$work/logs/$t.status" ) &
done
wait

status=0
printf '%-14s %14s %10s %9s %10s %8s\n' target executions exec/s corpus size crashes
for t in "${targets[@]}"; do
  log="$work/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  corpus=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed -n 's/.* corp: \([0-9]*\)\/\([0-9A-Za-z]*\).*/\1 \2/p')
  crashes=0
  if [ "$(cat "$work/logs/$t.status")" != 0 ]; then crashes=1; status=1; fi
  printf '%-14s %14s %10s %9s %10s %8s\n' "$t" "${runs:-?}" "${rate:-?}" ${corpus:-? ?} "$crashes"
done
for t in "${targets[@]}"; do
  if [ "$(cat "$work/logs/$t.status")" != 0 ]; then cat "$work/logs/$t.out"; fi
done
exit $status
