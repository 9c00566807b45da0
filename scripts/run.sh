#!/usr/bin/env bash
# Sets up this Debian 12 machine, builds Keldra and starts it under 64-bit
# Wine, with a demo game folder registered as the game's InstallPath and the
# local demo map server (nginx) that the default build downloads maps from.
#
# On your X display when $DISPLAY is set; otherwise on a virtual display,
# where a screenshot is taken after a few seconds (its path is printed) and
# the program is then ended.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --program

run=build/run
mkdir -p "$run"
if [ -n "${DISPLAY:-}" ]; then
  KELDRA_USE_DISPLAY=1 scripts/wine-env.sh start "$run"
else
  scripts/wine-env.sh start "$run"
fi

# A demo game folder: what the skin pages write into.
game="$PWD/$run/demo-game"
mkdir -p "$game/Game/DATA/Menu/Textures"
wine_game="Z:${game//\//\\}"
# The game's 32-bit installer writes its folder into the 32-bit registry view.
scripts/wine-env.sh exec "$run" /usr/lib/wine/wine64 reg add 'HKLM\SOFTWARE\Tencent\LOL' \
  /v InstallPath /t REG_SZ /d "$wine_game" /reg:32 /f >/dev/null 2>&1

# The demo map server, when the build's map server (KELDRA_MAP_SERVER) is
# one on this machine: nginx serving the demo map archives under their GBK
# names. A build for a real server needs none.
map_server=$(sed -n 's/^KELDRA_MAP_SERVER:STRING=//p' build/x86_64/CMakeCache.txt)
if [[ "$map_server" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/ ]]; then
  if scripts/map-server.sh start "$run/map-server" "${BASH_REMATCH[2]}"; then
    trap 'scripts/map-server.sh stop "$run/map-server" >/dev/null 2>&1 || true' EXIT
  else
    echo "Keldra: the demo map server did not start (is port ${BASH_REMATCH[2]} taken?); map downloads will fail" >&2
  fi
fi

exe="$PWD/build/x86_64/bin/Keldra.exe"
echo "Keldra: starting $exe (game folder $wine_game)"
if [ -n "${DISPLAY:-}" ]; then
  scripts/wine-env.sh exec "$run" /usr/lib/wine/wine64 "$exe"
  scripts/wine-env.sh stop "$run"
else
  scripts/wine-env.sh exec "$run" /usr/lib/wine/wine64 "$exe" &
  pid=$!
  sleep "${KELDRA_SCREENSHOT_DELAY:-6}"
  # Keldra opens its three start pages in Wine's built-in browser, whose
  # windows come up in front of it: one screenshot shows them, then they are
  # closed (as a player would) and the second shows Keldra.
  pages="$PWD/$run/screenshot-pages.png"
  scripts/wine-env.sh exec "$run" import -window root "$pages"
  scripts/wine-env.sh exec "$run" /usr/lib/wine/wine64 taskkill /im iexplore.exe >/dev/null 2>&1 || true
  sleep 2
  shot="$PWD/$run/screenshot.png"
  scripts/wine-env.sh exec "$run" import -window root "$shot"
  echo "Keldra: running on a virtual display; screenshot: $shot (the start pages over it: $pages)"
  kill "$pid" 2>/dev/null || true
  scripts/wine-env.sh stop "$run"
fi
