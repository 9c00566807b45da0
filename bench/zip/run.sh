#!/usr/bin/env bash
# The extraction benchmark, natively against Info-ZIP unzip -o, then the same
# program under Wine on the same archives, with a table of the ratios.
#   bench/zip/run.sh [WORKDIR]    (default build/bench-zip; about 1 GB of disk)
# Natively it is built optimised and without sanitizers (build/native-bench);
# under Wine it is build/x86_64's bench_zip.exe. KELDRA_BENCH_NATIVE_BUILD and
# KELDRA_BENCH_WINE_BUILD name other build folders for the two.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mkdir -p "${1:-build/bench-zip}" && cd "${1:-build/bench-zip}" && pwd)
native_build=${KELDRA_BENCH_NATIVE_BUILD:-build/native-bench}
wine_build=${KELDRA_BENCH_WINE_BUILD:-build/x86_64}

cmake -S . -B "$native_build" -G Ninja -DKELDRA_NATIVE=ON -DKELDRA_SANITIZERS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native_build" --target bench_zip >/dev/null
[ -f "$wine_build/build.ninja" ] || cmake -S . -B "$wine_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$wine_build" --target bench_zip >/dev/null

echo "== native (unzip $(unzip -v | head -1 | awk '{print $2}'))"
"$native_build/bin/bench_zip" "$work" | tee "$work/native.txt"

echo "== under Wine"
started=0
if [ ! -f "$wine_build/wine-env/env.sh" ]; then scripts/wine-env.sh start "$wine_build" >/dev/null; started=1; fi
winwork="Z:${work//\//\\}"
winpack="Z:$(pwd)/data/assets/packs/stock.zip"; winpack=${winpack//\//\\}
scripts/wine-env.sh exec "$wine_build" /usr/lib/wine/wine64 "$wine_build/bin/bench_zip.exe" "$winwork" "$winpack" \
  | tr -d '\r' | tee "$work/wine.txt"
[ $started -eq 1 ] && scripts/wine-env.sh stop "$wine_build"

echo "== ratios to native unzip -o (same run)"
python3 - "$work/native.txt" "$work/wine.txt" <<'PY'
import sys
def results(path):
    r = {}
    for line in open(path):
        p = line.split()
        if p and p[0] == "RESULT":
            r[(p[1], p[2])] = float(p[3])
    return r
native, wine = results(sys.argv[1]), results(sys.argv[2])
print(f"{'archive':8} {'unzip -o':>10} {'native':>10} {'ratio':>6} {'Wine':>10} {'ratio':>6}")
for a in ("pack", "many", "small"):
    u, n, w = native[(a, "unzip")], native[(a, "keldra")], wine[(a, "keldra")]
    print(f"{a:8} {u:8.1f}ms {n:8.1f}ms {n/u:6.2f} {w:8.1f}ms {w/u:6.2f}")
what = {"pack": "extraction of the largest carried pack", "many": "extraction of 200 MB in 1,440 files",
        "small": "extraction of 70,000 small files"}
for a in ("pack", "many", "small"):
    print(f"FIGURE|{what[a]}, under Wine|{wine[(a, 'keldra')]:.3f}|unzip -o (native)|{native[(a, 'unzip')]:.3f}|ms|-")
    print(f"FIGURE|{what[a]}, native|{native[(a, 'keldra')]:.3f}|unzip -o (native)|{native[(a, 'unzip')]:.3f}|ms|-")
PY
