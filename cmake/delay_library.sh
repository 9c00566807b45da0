#!/usr/bin/env bash
# Makes a delay-import library from a MinGW import library: the same
# functions, but the DLL is loaded when the program first calls one of them
# (through the run time's __delayLoadHelper2), not before its first line.
#
#   delay_library.sh NM DLLTOOL IMPORT_LIB DLL_NAME OUT
set -euo pipefail
nm=$1 dlltool=$2 implib=$3 dll=$4 out=$5
def=$(mktemp)
trap 'rm -f "$def"' EXIT
{
  echo "LIBRARY $dll"
  echo "EXPORTS"
  "$nm" "$implib" 2>/dev/null | sed -n 's/.* I __imp_//p' | sort -u
} > "$def"
[ "$(wc -l < "$def")" -gt 2 ] || { echo "delay_library.sh: no functions in $implib" >&2; exit 1; }
"$dlltool" -d "$def" -y "$out"
