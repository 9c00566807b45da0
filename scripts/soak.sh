#!/usr/bin/env bash
# The ten-minute soak test (test_soak) beside the other tests: started in a
# Wine environment of its own (prefix, display and server, in
# BUILD_DIR/soak), so that the clicks of the other tests never land on its
# window, and collected once they are done.
#
#   scripts/soak.sh start BUILD_DIR     bring the environment up, start the test
#   scripts/soak.sh finish BUILD_DIR    wait for it, print its output, end the
#                                       environment; exits as the test did
set -uo pipefail

cmd=${1:?usage: soak.sh start|finish BUILD_DIR}
build=$(cd "${2:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$build/soak"

case "$cmd" in
  start)
    rm -rf "$dir/result" "$dir/output.txt"
    mkdir -p "$dir"
    if ! "$root/scripts/wine-env.sh" start "$dir" > "$dir/output.txt" 2>&1; then
      echo 1 > "$dir/result"
      exit 1
    fi
    # The test program itself, not through ctest: a second ctest in the same
    # build folder would write over the log of the one running the rest. It
    # runs in this environment (cmake/wine-run.sh.in), with the ctest
    # timeout of test_soak.
    (
      cd "$build/tests/load" &&
        KELDRA_WINE_ENV_DIR="$dir/wine-env" timeout 900 "$build/wine-run.sh" "$build/bin/test_soak.exe" \
          >> "$dir/output.txt" 2>&1
      echo $? > "$dir/result"
    ) &
    echo "soak: started (pid $!), in $dir"
    ;;
  finish)
    while [ ! -f "$dir/result" ]; do sleep 5; done
    echo "== soak (test_soak, ten minutes, in its own Wine environment)"
    cat "$dir/output.txt"
    "$root/scripts/wine-env.sh" stop "$dir" >/dev/null 2>&1 || true
    exit "$(cat "$dir/result")"
    ;;
  *) echo "usage: soak.sh start|finish BUILD_DIR" >&2; exit 2 ;;
esac
