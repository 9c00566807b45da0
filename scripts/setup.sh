#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build and test Keldra.
# Safe to run again: apt skips what is there, the zlib source is fetched once.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build python3 dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  libz-mingw-w64-dev zlib1g-dev googletest libboost1.81-dev
  wine wine64 xvfb xauth x11-utils xdotool imagemagick
  fonts-wqy-microhei zip unzip locales nginx-light curl
  clang libclang-rt-14-dev
  libarchive-tools 7zip  # archivers whose archives the ZIP tests extract beside unzip
)

# minizip is compiled from Debian's own zlib source package, which needs a
# deb-src entry for the archive this machine already uses.
add_source_entry() {
  if apt-get indextargets --format '$(TARGET_OF)' 2>/dev/null | grep -qx deb-src; then
    return
  fi
  local f=/etc/apt/sources.list.d/keldra-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $SUDO tee "$f" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' \
      | $SUDO tee /etc/apt/sources.list.d/keldra-deb-src.list >/dev/null
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_update=0
[ ${#missing[@]} -gt 0 ] && need_update=1

ZLIB_SRC_ROOT="${KELDRA_DEPS:-/opt/keldra-deps}/zlib"
if ! ls -d "$ZLIB_SRC_ROOT"/zlib-*/contrib/minizip >/dev/null 2>&1; then
  add_source_entry
  need_update=1
fi

if [ $need_update -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! ls -d "$ZLIB_SRC_ROOT"/zlib-*/contrib/minizip >/dev/null 2>&1; then
  $SUDO mkdir -p "$ZLIB_SRC_ROOT"
  $SUDO chown "$(id -u):$(id -g)" "$ZLIB_SRC_ROOT"
  # The mirror may not hold the source of every version it lists (security
  # updates in particular): try the versions newest first.
  fetched=0
  for v in $(apt-cache showsrc zlib | sed -n 's/^Version: //p' | sort -u -r -V); do
    if (cd "$ZLIB_SRC_ROOT" && apt-get source -qq "zlib=$v" >/dev/null 2>&1); then
      fetched=1; break
    fi
  done
  [ $fetched -eq 1 ] || { echo "setup: could not fetch Debian's zlib source" >&2; exit 1; }
fi

# Wine names Unix files in the character set of the glibc locale: Chinese
# file names (原文件.Zip, 城市之风.zip) need the zh_CN.UTF-8 locale itself,
# not only the code page it selects.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  $SUDO localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

minizip=$(ls -d "$ZLIB_SRC_ROOT"/zlib-*/contrib/minizip | head -n 1)
echo "setup: done (minizip source: $minizip)"
