#!/bin/sh
# The MIDI pipe demo under Wine, on the user's display or, without one, on a virtual display,
# leaving a screenshot. It plays on the MIDI capture device (a test stand-in that logs what it receives)
# unless MELODAN_REAL_MIDI=1 asks for the machine's own MIDI devices.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)"

out=build/demo
mkdir -p "$out"
cp build/win64/tools/mididemo/mididemo.exe "$out/"
rm -f "$out/winmm.dll" "$out/capture.log"
if [ "${MELODAN_REAL_MIDI:-0}" != 1 ]; then
  cp build/win64/wine-tests/winmm.dll "$out/"
  export MIDICAP_LOG="Z:$(pwd)/$out/capture.log"
fi

. scripts/virtual-display.sh
xvfb_pid=""
[ -n "${DISPLAY:-}" ] || start_virtual_display 800x600

scripts/wine-run "$out/mididemo.exe" "${1:-0}" &
demo=$!
sleep 3
import -window root "$out/screenshot.png" 2>/dev/null || true
wait $demo || status=$?
[ -n "$xvfb_pid" ] && kill "$xvfb_pid"
if [ -f "$out/capture.log" ]; then
  echo "== what the capture device received ($out/capture.log)"
  cat "$out/capture.log"
fi
echo "screenshot: $out/screenshot.png"
exit ${status:-0}
