#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, starting from its seed corpus:
#   run-target.sh BINARY NAME SECONDS WORKDIR [libFuzzer options ...]
# Inputs that reach new code go to WORKDIR/corpus/NAME (the seeds in the tree
# stay as they are; a later run on the same machine starts from both); an
# input that fails the target is saved as WORKDIR/crashes/NAME-*. The exit
# status is libFuzzer's: non-zero for a crash, a leak, a hang beyond
# -timeout, memory beyond -rss_limit_mb, or a check of the target that
# failed. libFuzzer's whole output goes to WORKDIR/logs/NAME.log (a minute
# of it is thousands of lines); what is printed is its closing figures
# (-print_final_stats) and, when the target failed, the end of the log,
# where the failure and its stack are.
set -euo pipefail
bin=$1; name=$2; seconds=$3; work=$(mkdir -p "$4" && cd "$4" && pwd); shift 4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/corpus/$name" "$work/crashes" "$work/tmp/$name" "$work/logs"
# Temporary files of the target (the ZIP target's folders) stay in the build
# folder, also when a crash leaves them behind.
export TMPDIR="$work/tmp/$name"
# Inputs no longer than a target's input ever needs to be to reach all of
# it: a script page's worth of text, a response head with some body, a few
# archive entries, an icon of a few images, the home page's animation.
case "$name" in
  script) max_len=4096;;
  http_response) max_len=8192;;
  gif) max_len=32768;;
  *) max_len=16384;;
esac
args=(-max_total_time="$seconds" -max_len="$max_len" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix="$work/crashes/$name-" "$@")
if [ -f "$here/dict/$name.dict" ]; then args+=(-dict="$here/dict/$name.dict"); fi
log="$work/logs/$name.log"
status=0
"$bin" "${args[@]}" "$work/corpus/$name" "$here/corpus/$name" > "$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  echo "fuzz target $name failed (status $status); the end of $log:"
  tail -n 80 "$log"
else
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$log" || true
fi
exit $status
