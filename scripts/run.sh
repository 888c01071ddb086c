#!/bin/sh
# Sets up this machine (Debian packages), builds the two programs, makes Melodan's setup disk and
# installs Melodan with it under Wine: on the user's display SETUP.EXE is started for the user to
# click through; where there is none, a virtual display is started and the install is driven by
# real key presses, with a screenshot of each step, and Melodan is started from its shortcut.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs=$(nproc)
# Only what ships: the test programs are built by the test command.
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target Melodan SETUP MelodanConvert
done
# The disk builder runs here.
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target KaedeDisk

# What a user gets: SETUP.EXE with its script, the compressed programs and the help document,
# made and checked by KaedeDisk. The disk carries the 32-bit programs; a machine whose kernel
# runs no 32-bit code cannot start them under Wine, so there the disk installed is made of the
# 64-bit ones (the test command still makes and checks the 32-bit disk).
width=win32
if ! reason=$(sh scripts/runs-32-bit-code); then
  width=win64
fi
programs="--melodan build/$width/keyboard/Melodan.exe
  --convert build/$width/tools/record_convert/MelodanConvert.exe"
python3 tools/melodan_disk/make_disk.py --out build/melodan-disk \
  --setup "build/$width/setup/SETUP.EXE" $programs
disk=build/melodan-disk/DISK1
if [ "$width" = win32 ]; then
  echo "(the disk carries the 32-bit programs, which run on 32-bit and 64-bit Windows alike)"
else
  echo "($reason: the disk made here carries the 64-bit programs, which Wine can run on it;"
  echo " the disk to ship is the 32-bit one: run this on a machine that runs 32-bit code)"
fi

# The installer's texts are Shift-JIS: Wine reads them on the Japanese code page.
export LANG=ja_JP.UTF-8
if [ -n "${DISPLAY:-}" ]; then
  scripts/wine-run --prepare
  echo "Starting SETUP.EXE from $disk: install Melodan, then start it from its desktop shortcut"
  cd "$disk" && exec ../../../scripts/wine-run ./SETUP.EXE
fi

. scripts/virtual-display.sh
start_virtual_display 1024x768
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
shots=build/melodan-install
python3 tools/melodan_disk/install_melodan.py --disk "$disk" --shots "$shots" $programs
echo "No display here: Melodan was installed from $disk on a virtual one and started from its"
echo "desktop shortcut; screenshots of each step: $shots/"
