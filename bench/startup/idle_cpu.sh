#!/usr/bin/env bash
# The CPU time the idle program uses per second of running, beside a minimal
# Win32 window program (bench_startup_reference.exe), alternating the two, in
# the same run. Each program is started under Wine and left alone on its
# first screen; its process's CPU time (user + system, all threads) is read
# from Linux's /proc from 6 s to 16 s after its start: two whole cycles of
# Keldra's home pictures, with the scrolling line moving all along. Under
# Wine, GetProcessTimes of another process reports only a small part of this,
# so it is read from outside.
#
#   bench/startup/idle_cpu.sh [BUILD_DIR] [RUNS]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/x86_64}
runs=${2:-3}
hz=$(getconf CLK_TCK)

started=0
xvfb_pid=$(cat "$build/wine-env/xvfb.pid" 2>/dev/null || true)
if [ ! -f "$build/wine-env/env.sh" ] || [ -z "$xvfb_pid" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  scripts/wine-env.sh start "$build" >/dev/null; started=1
fi
trap '[ $started -eq 1 ] && scripts/wine-env.sh stop "$build" >/dev/null 2>&1 || true' EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Prints the program's CPU ms per second, idle. Only its own process counts,
# not the browsers its start pages open.
measure() {  # exe
  local exe=$build/bin/$1
  scripts/wine-env.sh exec "$build" /usr/lib/wine/wine64 "$exe" >/dev/null 2>&1 &
  local launcher=$! pid=""
  for _ in $(seq 1 200); do
    # Wine runs the program as a process whose command line is the path given.
    pid=$(ps -eo pid=,args= | awk -v e="$exe" '$2 == e {print $1; exit}')
    [ -n "$pid" ] && break
    sleep 0.05
  done
  if [ -z "$pid" ]; then echo "did not start" >&2; exit 1; fi
  sleep 6
  local a b
  a=$(cpu_ticks "$pid"); sleep 10; b=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
  sleep 1
  python3 -c "print(f'{($b - $a) * 1000 / $hz / 10:.1f}')"
}

k=(); r=()
for i in $(seq 1 "$runs"); do
  r+=("$(measure bench_startup_reference.exe)")
  k+=("$(measure Keldra.exe)")
  echo "run $i: idle CPU  Keldra ${k[-1]} ms/s  reference ${r[-1]} ms/s"
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
km=$(median "${k[@]}"); rm=$(median "${r[@]}")
echo "median of $runs runs: Keldra $km ms/s, reference $rm ms/s"
echo "FIGURE|idle CPU per second on the home page, median|$km|minimal Win32 window program|$rm|ms/s|-"
