#!/usr/bin/env bash
# A Wine environment of a build folder's own: a prefix, an Xvfb display and a
# persistent wineserver, so that test programs start in a fraction of a second.
#
#   scripts/wine-env.sh start BUILD_DIR   bring it up (idempotent)
#   scripts/wine-env.sh stop BUILD_DIR    end the display and the server
#   scripts/wine-env.sh exec BUILD_DIR CMD...   run CMD with the environment set
#
# With KELDRA_USE_DISPLAY=1 the caller's own $DISPLAY is used instead of Xvfb.
#
# The Windows code page follows the Unix locale of the Wine processes:
# zh_CN.UTF-8 (code page 936, a Chinese Windows) unless KELDRA_WINE_LOCALE
# names another, such as C.UTF-8 (code page 1252, a Western Windows). Another
# locale gets an environment of its own, BUILD_DIR/wine-env-LOCALE, with its
# own prefix, display and server beside the default one.
set -euo pipefail

cmd=${1:?usage: wine-env.sh start|stop|exec BUILD_DIR}
build=$(cd "${2:?build folder}" && pwd)
shift 2 || true
locale=${KELDRA_WINE_LOCALE:-zh_CN.UTF-8}
case "$locale" in
  zh_CN.UTF-8) dir="$build/wine-env";;
  *[!A-Za-z0-9._@-]*) echo "wine-env: unusable locale name: $locale" >&2; exit 2;;
  *) dir="$build/wine-env-$locale";;
esac
prefix="$dir/prefix"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Wine gets LC_ALL=$locale through `w`, so this shell need not have that
# locale.
common_env() {
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
}
w() { LC_ALL="$locale" "$WINE" "$@" 2>/dev/null; }

init_prefix() {
  [ -f "$prefix/system.reg" ] && [ -f "$dir/prefix.ready" ] && return
  rm -rf "$prefix"; mkdir -p "$prefix"
  common_env
  DISPLAY= w wineboot -i >/dev/null || true
  # A virtual desktop: input from xdotool reaches Wine without focusing, the
  # taskbar shows tray icons, and closing a window does not stall.
  w reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null
  w reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f >/dev/null
  w reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
  # A Western Windows still shows Chinese in its own windows (the taskbar's
  # balloons and tips): its UI fonts link to an East Asian font. Wine's
  # prefix under another locale links nothing, so the font here is linked
  # as Windows links SimSun.
  if [ "$locale" != zh_CN.UTF-8 ]; then
    local face
    for face in Tahoma 'Microsoft Sans Serif' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI'; do
      w reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
        /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null
    done
  fi
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  touch "$dir/prefix.ready"
}

start_display() {
  if [ "${KELDRA_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
    echo "$DISPLAY" > "$dir/display"; rm -f "$dir/xvfb.pid"; return
  fi
  if [ -f "$dir/xvfb.pid" ] && kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then return; fi
  local n
  for n in $(seq 90 250); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1 100); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        echo "$pid" > "$dir/xvfb.pid"; echo ":$n" > "$dir/display"; return
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "wine-env: could not start Xvfb" >&2; exit 1
}

# The virtual desktop's explorer.exe, started here, once, with its standard
# streams on /dev/null. Otherwise the first test program to open a window
# starts it, and it inherits that program's stderr: ctest then waits for the
# pipe to close, and the explorer lives on while any other program (a test
# running beside it) still has a window on the desktop, so a test that has
# passed is reported as timed out after 120 s.
start_desktop() {
  if [ -f "$dir/desktop.pid" ] && kill -0 "$(cat "$dir/desktop.pid")" 2>/dev/null; then return; fi
  LC_ALL="$locale" setsid "$WINE" explorer.exe '/desktop=Default,1024x768' </dev/null >/dev/null 2>&1 &
  echo $! > "$dir/desktop.pid"
  local _
  for _ in $(seq 1 200); do
    if xwininfo -display "$DISPLAY" -root -tree 2>/dev/null | grep -q 'Wine desktop'; then return; fi
    sleep 0.05
  done
  echo "wine-env: the virtual desktop did not appear" >&2; exit 1
}

# Wine closes the virtual desktop about a second after the last program
# using it has ended; a program starting in that moment finds its desktop
# window gone and cannot open a window. The build's desktop_keeper.exe, when
# there is one, uses the desktop until the environment stops.
start_keeper() {
  local keeper="$build/bin/desktop_keeper.exe"
  [ -f "$keeper" ] || return 0
  if [ -f "$dir/keeper.pid" ] && kill -0 "$(cat "$dir/keeper.pid")" 2>/dev/null; then return; fi
  LC_ALL="$locale" setsid "$WINE" "$keeper" </dev/null >/dev/null 2>&1 &
  echo $! > "$dir/keeper.pid"
}

write_env() {
  cat > "$dir/env.sh" <<ENV
export WINEPREFIX='$prefix' WINEDEBUG=-all WINEARCH=win64
export LC_ALL='$locale' WINEDLLOVERRIDES='mscoree,mshtml='
export DISPLAY='$(cat "$dir/display")'
ENV
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    init_prefix
    start_display
    write_env
    common_env
    export DISPLAY="$(cat "$dir/display")"
    "$WINESERVER" -p 2>/dev/null || true
    w cmd /c exit 0 >/dev/null || true  # warm up the server
    start_desktop
    start_keeper
    echo "wine-env: prefix $prefix, display $(cat "$dir/display")"
    ;;
  stop)
    if [ -d "$prefix" ]; then common_env; "$WINESERVER" -k 2>/dev/null || true; fi
    rm -f "$dir/desktop.pid" "$dir/keeper.pid"
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; rm -f "$dir/xvfb.pid"; fi
    rm -f "$dir/env.sh"
    ;;
  exec)
    . "$dir/env.sh" 2>/dev/null
    exec "$@"
    ;;
  *) echo "usage: wine-env.sh start|stop|exec BUILD_DIR" >&2; exit 2;;
esac
