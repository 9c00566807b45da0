#!/usr/bin/env bash
# A game folder that refuses every change, for the tests of what Keldra does
# when it cannot write the game folder (on Windows, a folder the player's
# account may not write). It runs natively, not under Wine: Wine, run as
# root here, would write through plain permissions, so as root the folder
# and its files get the immutable attribute, which stops root too; as
# another user they lose their write permission.
#
#   scripts/unwritable-folder.sh make DIR     DIR/game: Game\ClientZips.txt and
#                                             the stock textures, then locked
#   scripts/unwritable-folder.sh remove DIR   unlock and remove DIR
#
# DIR/state says "unwritable", or why the folder could not be made so (a
# file system without the attribute, say); the test then says so and skips.
set -euo pipefail

cmd=${1:?usage: unwritable-folder.sh make|remove DIR}
dir=${2:?folder}
root=$(cd "$(dirname "$0")/.." && pwd)
game="$dir/game"

unlock() {
  [ -d "$game" ] || return 0
  chattr -R -i "$game" 2>/dev/null || true
  chmod -R u+w "$game" 2>/dev/null || true
}

remove() {
  unlock
  rm -rf "$dir"
}

make() {
  remove
  mkdir -p "$game/Game/DATA/Menu/Textures"
  printf 'the list as the game had it' > "$game/Game/ClientZips.txt"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$root/data/assets/packs/stock.zip" "$game/Game/DATA/Menu/Textures"
  local why=""
  if [ "$(id -u)" -eq 0 ]; then
    why=$(chattr -R +i "$game" 2>&1) || true
  else
    chmod -R a-w "$game"
  fi
  # Proof, as the tests' programs will try it: a new file in each folder,
  # and a change of a file that is there.
  if touch "$game/Game/probe" 2>/dev/null || touch "$game/Game/DATA/Menu/Textures/probe" 2>/dev/null ||
     (: >> "$game/Game/ClientZips.txt") 2>/dev/null; then
    unlock
    rm -f "$game/Game/probe" "$game/Game/DATA/Menu/Textures/probe"
    echo "writable: the folder still takes writes${why:+ (chattr: $why)}" > "$dir/state"
  else
    echo "unwritable" > "$dir/state"
  fi
  cat "$dir/state"
}

case "$cmd" in
  make) make ;;
  remove) remove ;;
  *) echo "usage: unwritable-folder.sh make|remove DIR" >&2; exit 2 ;;
esac
