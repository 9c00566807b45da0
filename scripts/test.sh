#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Keldra (64-bit, 32-bit compile check,
# host logic with sanitizers, its fuzz targets) and runs every test: the
# logic natively, each fuzz target for a bounded time (a minute, side by
# side), the rest under 64-bit Wine on a virtual display.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh || exit 1
bash scripts/build.sh --native --fuzz || exit 1

jobs=$(nproc)
status=0

# The ten-minute soak runs beside everything below, in a Wine environment of
# its own, and is collected at the end.
bash scripts/soak.sh start build/x86_64 || status=1

echo "== logic tests (host, sanitizers)"
(cd build/native && ctest --output-on-failure -j "$jobs") || status=1

echo "== fuzz targets (host, clang, sanitizers; each for a bounded time)"
(cd build/fuzz && ctest --output-on-failure -j 4) || status=1

echo "== tests under Wine"
scripts/wine-env.sh start build/x86_64 || exit 1
# A test that fails is run once more before it counts: on a loaded machine
# Wine now and then fails to start a program, or leaves one hanging after it
# has ended (its test passed, the process never went). A test that really
# fails fails again; the log keeps both runs.
(cd build/x86_64 && ctest --output-on-failure -j "$jobs" -LE '^test_soak$' --repeat until-pass:2) || status=1
scripts/wine-env.sh stop build/x86_64

bash scripts/soak.sh finish build/x86_64 || status=1

exit $status
