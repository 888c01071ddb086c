#!/bin/sh
# Installs, from Debian's packages, what building and testing need; does nothing for what is
# already there, so it can run before every build.
set -e
cd "$(dirname "$0")/.."
packages="cmake ninja-build g++ clang libclang-rt-14-dev clang-format libgtest-dev googletest libbenchmark-dev python3
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 xvfb xauth fonts-ipafont-gothic locales
  fonts-ipafont-mincho imagemagick x11-utils xdotool mscompress liblnk-utils python3-mido midicsv openttd-openmsx planetblupi-music-midi nettle-dev icoutils
  xorriso osslsigncode openssl time"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if [ -n "$missing" ]; then
  echo "installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# 32-bit programs run under Wine where the machine runs 32-bit code: wine32 beside wine64 (the
# i386 architecture added for it). Elsewhere the 32-bit build is compiled and linked only.
if reason=$(sh scripts/runs-32-bit-code); then
  if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    echo "installing: wine32:i386 (this machine runs 32-bit code)"
    dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
  fi
else
  echo "$reason: the 32-bit programs will be built but not run"
fi
# Japanese texts need a Japanese locale (and Wine then uses code page 932).
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  $SUDO sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
