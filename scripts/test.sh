#!/bin/sh
# Runs every test: native unit tests, the same under AddressSanitizer and UBSan, the Windows
# programs of both widths under Wine (the 32-bit ones where the machine runs 32-bit code; where it
# does not, it says so and runs the 64-bit ones), Melodan.exe driven end to end by real mouse
# input on a virtual display, SETUP.EXE installing a test package driven by real key presses on
# one, unattended, under faults (a full drive, files held open, a damaged disk) and beside the
# other width's packages, the shipped programs stripped with their debug files beside them and
# SETUP.EXE's size, the formatting, layering and resource checks, the making of Melodan's setup
# disk and its check by KaedeDisk, our MIDI files against mido and midicsv, real MIDI files made
# into records one note at a time, our SZDD files against mscompress and msexpand, disk sets made
# by KaedeDisk natively and under Wine, and brief fuzzing of the readers of outside input and of
# the SZDD encoder.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The widths whose programs run here: both where a tiny i386 program runs, else the 64-bit one.
if skip32=$(sh scripts/runs-32-bit-code); then
  widths="win64 win32"
else
  widths="win64"
  echo "== 32-bit Windows programs: built, not run: $skip32"
fi

for preset in native asan win64 win32; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

echo "== shipped programs stripped, their debug files linked by name and CRC, SETUP.EXE within 512 KiB (both widths)"
python3 tests/interop/test_release_sizes.py

echo "== format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== layout"
python3 tools/layout/check_layout.py

echo "== resources"
python3 tools/genpictures/check_resources.py

echo "== application manifests read back by wrestool (both widths)"
python3 tests/interop/test_manifests.py

echo "== Melodan's setup disk (its script, its files, the same bytes from the same inputs)"
python3 tools/melodan_disk/test_make_disk.py

echo "== Melodan's setup disk made and checked by KaedeDisk (nothing SETUP would silently get wrong)"
python3 tools/melodan_disk/make_disk.py --out build/melodan-disk
build/native/tools/setup_disk/KaedeDisk check --brief --werror build/melodan-disk/DISK1/SETUP.INI
(cd build/melodan-disk && sha256sum --quiet -c SHA256SUMS)
python3 tools/melodan_disk/pe_width.py build/melodan-disk/DISK1

for preset in native asan $widths; do
  echo "== test $preset"
  ctest --preset "$preset" -j "$jobs"
done

echo "== MIDI files against readers and writers we did not write (mido, midicsv)"
python3 tests/interop/test_midi_interop.py

echo "== Real MIDI files made into records, one note at a time (openttd-openmsx, planetblupi-music-midi)"
python3 tests/interop/test_midi_melody.py

echo "== SZDD files against mscompress and msexpand"
python3 tests/interop/test_szdd_interop.py

# What runs a Windows program, once for each width, the shortest suites first, so that a fault
# of either width shows as early as it can. each_width TITLE SCRIPT: the script for every width.
each_width() {
  for width in $widths; do
    echo "== $1 ($width)"
    E2E_WIDTH=$width python3 "$2"
  done
}

each_width "disk sets: sha256sum, msexpand, and the Windows build's bytes under Wine" \
  tests/interop/test_disk_build.py

echo "== the setup script reference: every example passes KaedeDisk check, the dialog's texts as the program has them"
python3 tests/interop/test_script_reference.py

echo "== a disk set as one CD image, read back by xorriso"
python3 tests/interop/test_disk_iso.py

each_width "disk sets signed with Authenticode, checked by osslsigncode, installed by SETUP.EXE" \
  tests/interop/test_disk_sign.py

if [ "$widths" != "win64" ]; then
  echo "== end to end: both widths' packages side by side, each uninstalled by its own entry"
  python3 tests/e2e/test_setup_widths.py
fi

each_width "end to end: SETUP.EXE unattended (/S, /PASSIVE, the log, the entry, the exit codes)" \
  tests/e2e/test_setup_unattended.py
each_width "end to end: SETUP.EXE under Wine with real key presses" tests/e2e/test_setup_e2e.py
each_width "end to end: Melodan.exe under Wine with real input" tests/e2e/test_melodan_e2e.py
each_width "end to end: SETUP.EXE under faults (a full drive, files in use, damaged disks, records gone)" \
  tests/e2e/test_setup_faults.py

# SETUP's at 144 (E2E_DPI=144 python3 tests/e2e/test_setup_e2e.py) runs by hand: the test
# command keeps within its time. The screen's resolution is the same for both widths.
echo "== end to end again on a screen of 144 pixels per inch (a Wine prefix of its own)"
E2E_DPI=144 python3 tests/e2e/test_melodan_e2e.py

echo "== fuzz (bad input)"
sh tests/fuzz/run.sh 10

if [ "$widths" = "win64" ]; then
  echo "== skipped: the 32-bit programs' Wine and end-to-end tests ($skip32)"
fi
