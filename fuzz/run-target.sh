#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, starting from its seed corpus:
#   run-target.sh BINARY NAME SECONDS WORKDIR [libFuzzer options ...]
# Inputs that reach new code go to WORKDIR/corpus/NAME (the seeds in the tree
# stay as they are; a later run on the same machine starts from both); an
# input that fails the target is saved as WORKDIR/crashes/NAME-*. The exit
# status is libFuzzer's: non-zero for a crash, a leak, a hang beyond
# -timeout, memory beyond -rss_limit_mb, or a check of the target that
# failed. libFuzzer's closing figures (-print_final_stats) end the output.
set -euo pipefail
bin=$1; name=$2; seconds=$3; work=$4; shift 4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/corpus/$name" "$work/crashes"
args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix="$work/crashes/$name-" "$@")
if [ -f "$here/dict/$name.dict" ]; then args+=(-dict="$here/dict/$name.dict"); fi
exec "$bin" "${args[@]}" "$work/corpus/$name" "$here/corpus/$name"
