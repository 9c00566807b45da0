#!/usr/bin/env bash
# Downloads a 256 MB archive from a local nginx through the download component
# (under Wine) and with curl (natively), in the same run, and prints both
# throughputs and their ratio.
#
#   bench/download/run.sh [BUILD_DIR] [ROUNDS]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/x86_64}
rounds=${2:-5}
dir="$PWD/$build/bench-download"
size=$((256 * 1024 * 1024))

mkdir -p "$dir/www"
if [ "$(stat -c %s "$dir/www/big.zip" 2>/dev/null || echo 0)" != "$size" ]; then
  head -c "$size" /dev/urandom > "$dir/www/big.zip"   # made here, never committed
fi
scripts/map-server.sh start "$dir" >/dev/null
trap 'scripts/map-server.sh stop "$dir" >/dev/null 2>&1 || true' EXIT
url="http://127.0.0.1:$(cat "$dir/port")/big.zip"

speeds=()
for r in $(seq 1 "$rounds"); do
  bps=$(curl -s -o "$dir/curl.zip" -w '%{speed_download}' "$url")
  speeds+=("$bps")
  echo "curl, round $r: $(python3 -c "print(f'{$bps / 1048576:.1f}')") MB/s"
done
curl_mbs=$(printf '%s\n' "${speeds[@]}" | sort -g | python3 -c 'import sys; v=[float(x) for x in sys.stdin]; print(f"{v[len(v)//2] / 1048576:.2f}")')
rm -f "$dir/curl.zip"

scripts/wine-env.sh start "$build" >/dev/null
target="Z:${dir//\//\\}\\component.zip"
scripts/wine-env.sh exec "$build" /usr/lib/wine/wine64 "$build/bin/bench_download.exe" "$url" "$target" "$rounds" "$curl_mbs"
cmp -s "$dir/www/big.zip" "$dir/component.zip" && echo "the component's copy is byte-identical" || echo "the copies differ!"
rm -f "$dir/component.zip"
