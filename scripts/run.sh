#!/bin/sh
# Sets up this machine (Debian packages), builds everything and starts Melodan under Wine: on the
# user's display, or, where there is none, on a virtual display, leaving a screenshot.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs=$(nproc)
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# What a user installs: the program and its help document side by side.
dist=build/melodan
mkdir -p "$dist"
cp build/win64/keyboard/Melodan.exe keyboard/resources/melodan_README.htm "$dist/"
echo "Melodan is in $dist (32-bit build: build/win32/keyboard/Melodan.exe)"

if [ -n "${DISPLAY:-}" ]; then
  cd "$dist" && exec ../../scripts/wine-run ./Melodan.exe
fi

. scripts/virtual-display.sh
start_virtual_display 1024x768
(cd "$dist" && ../../scripts/wine-run ./Melodan.exe) &
program=$!
sleep 6
import -window root -crop 720x120+152+324 "$dist/screenshot.png" 2>/dev/null ||
  import -window root "$dist/screenshot.png"
kill $program 2>/dev/null || true
WINEPREFIX=${WINEPREFIX:-$HOME/.cache/melodan-wine} wineserver -k 2>/dev/null ||
  WINEPREFIX=${WINEPREFIX:-$HOME/.cache/melodan-wine} /usr/lib/wine/wineserver -k 2>/dev/null || true
kill "$xvfb_pid"
echo "No display here: Melodan ran on a virtual one; screenshot: $dist/screenshot.png"
