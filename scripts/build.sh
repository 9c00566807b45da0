#!/usr/bin/env bash
# Configures and builds Keldra: the 64-bit program and tests (build/x86_64),
# the 32-bit compile check (build/i686), with --native the platform-free
# logic for the host with sanitizers (build/native), and with --fuzz its
# libFuzzer targets, compiled with clang (build/fuzz); --fuzz-only builds
# those alone.
#   scripts/build.sh [--x64-only] [--native] [--program] [--fuzz | --fuzz-only]
# --program builds only the 64-bit Keldra.exe (what scripts/run.sh needs).
set -euo pipefail
cd "$(dirname "$0")/.."

x64_only=0; native=0; program=0; fuzz=0; windows=1
for a in "$@"; do
  case "$a" in
    --x64-only) x64_only=1;;
    --native) native=1;;
    --program) program=1; x64_only=1;;
    --fuzz) fuzz=1;;
    --fuzz-only) fuzz=1; windows=0;;
    *) echo "usage: build.sh [--x64-only] [--native] [--program] [--fuzz | --fuzz-only]" >&2; exit 2;;
  esac
done

configure() {  # dir, extra args...
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

if [ $windows -eq 1 ]; then
  configure build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
  if [ $program -eq 1 ]; then
    cmake --build build/x86_64 --target Keldra
  else
    cmake --build build/x86_64
  fi
fi
if [ $windows -eq 1 ] && [ $x64_only -eq 0 ]; then
  configure build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/i686
fi
if [ $native -eq 1 ]; then
  configure build/native -DKELDRA_NATIVE=ON -DCMAKE_BUILD_TYPE=Debug
  cmake --build build/native
fi
if [ $fuzz -eq 1 ]; then
  CC=clang CXX=clang++ configure build/fuzz -DKELDRA_NATIVE=ON -DKELDRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/fuzz
fi
