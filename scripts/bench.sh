#!/usr/bin/env bash
# Every benchmark in one run, each figure printed beside its reference
# measured in the same run, then one table of them all (with the machine and
# its load while measuring). Each benchmark keeps its own program and prints
# its own details as it goes; lines "FIGURE|what|Keldra|reference|its value|unit|target"
# (bench/figures.h) are gathered into the table.
#
#   scripts/bench.sh [--quick] [ONLY...]
#     --quick   fewer rounds (a first look; the figures in bench/RESULTS.md are from full runs)
#     ONLY      run only these of: combos hotkeys startup script zip download
#
# Builds what it needs in build/x86_64 (and build/native-bench for the native
# extraction), starts the build folder's Wine environment if it is not up,
# and stops it again if it started it. The full run takes about 20 minutes
# and 1.5 GB of disk in build/; the machine should be as quiet as it can be.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
only=()
for a in "$@"; do
  case "$a" in
    --quick) quick=1;;
    combos|hotkeys|startup|script|zip|download) only+=("$a");;
    *) echo "usage: bench.sh [--quick] [combos|hotkeys|startup|script|zip|download ...]" >&2; exit 2;;
  esac
done
[ ${#only[@]} -eq 0 ] && only=(combos hotkeys startup script zip download)
wants() { local x; for x in "${only[@]}"; do [ "$x" = "$1" ] && return 0; done; return 1; }

build=build/x86_64
# Starts spread widely under Wine (the reference's too, 150-280 ms on a quiet
# machine), so the start-up medians take 11 starts of each.
if [ $quick -eq 1 ]; then combo_passes=1; startup_runs=3; idle_runs=1; download_rounds=3
else combo_passes=2; startup_runs=11; idle_runs=3; download_rounds=5; fi

[ -f $build/build.ninja ] || cmake -S . -B $build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build $build --target Keldra bench_combos bench_plain_player bench_hotkeys bench_startup \
  bench_startup_reference browser_stand_in bench_script bench_zip bench_download >/dev/null

out=$(mktemp -d)
started=0
cleanup() {
  [ $started -eq 1 ] && scripts/wine-env.sh stop $build >/dev/null 2>&1 || true
  rm -rf "$out"
}
trap cleanup EXIT
# Up means its display is alive: an env.sh left behind by a killed run is not.
xvfb_pid=$(cat $build/wine-env/xvfb.pid 2>/dev/null || true)
if [ ! -f $build/wine-env/env.sh ] || [ -z "$xvfb_pid" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  scripts/wine-env.sh start $build >/dev/null
  started=1
fi
wine() { scripts/wine-env.sh exec $build /usr/lib/wine/wine64 "$@"; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# Runs one benchmark, showing its output and keeping it for the table.
count=0
run() {  # name, command...
  local name=$1; shift
  count=$((count + 1))
  echo "=== $name"
  # Numbered, so the table keeps the order of the run.
  "$@" 2>&1 | tr -d '\r' | tee "$out/$(printf %02d $count)-$name.txt" || echo "($name ended with an error)"
  echo
}
wants combos && run combos wine $build/bin/bench_combos.exe $combo_passes
wants hotkeys && run hotkeys wine $build/bin/bench_hotkeys.exe
wants startup && run startup wine $build/bin/bench_startup.exe $startup_runs
wants startup && run idle bench/startup/idle_cpu.sh $build $idle_runs
wants script && run script wine $build/bin/bench_script.exe
wants zip && run zip bench/zip/run.sh
wants download && run download bench/download/run.sh $build $download_rounds
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "=== all figures, each beside its reference measured in the same run"
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')),"\
     "$(. /etc/os-release && echo "$PRETTY_NAME"), $(/usr/lib/wine/wine64 --version 2>/dev/null || echo wine)"
echo "load average (1, 5, 15 min): $load_before before, $load_after after"
grep -h '^FIGURE|' "$out"/*.txt > "$out/figures" || true
python3 - "$out/figures" <<'PY'
import sys
rows = [line.rstrip("\n").split("|")[1:] for line in open(sys.argv[1])]
head = ("figure", "Keldra", "reference", "unit", "ratio", "the reference", "target")
print(f"{head[0]:52} {head[1]:>9} {head[2]:>9} {head[3]:>5} {head[4]:>6}  {head[5]:36} {head[6]}")
for what, k, name, r, unit, target in rows:
    k, r = float(k), float(r)
    ratio = f"{k / r:6.2f}" if r else "     -"
    target = "" if target == "-" else target
    print(f"{what:52} {k:9.2f} {r:9.2f} {unit:>5} {ratio}  {name:36} {target}")
PY
