"""Press-to-sound latency of the real Melodan.exe under Wine: the time from a mouse press on a
key (and from a key press of the computer keyboard) as an X event to its note-on at the MIDI
capture device, on one clock.

The presses are sent with XTest from this process (no helper program to start per press), and
their time is read on the host's raw monotonic clock right after they are flushed to the X
server. The capture device logs its times on Wine's performance counter, which is that clock in
100 ns units; its "clock" line gives the counter at load, so each note-on gets its host time.

Usage: python3 tests/figures/latency_figures.py [PRESSES [mouse|key]]   (default 60 of each kind)
MELODAN_EXE=path/to/Melodan.exe measures another build (an earlier one, for comparison);
E2E_WIDTH=win32 the 32-bit build, with the 32-bit capture device."""

import ctypes
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from melodan_session import ROOT, Display, Melodan  # noqa: E402
from screen_scale import scaled  # noqa: E402
from test_melodan_e2e import KEYS, MIDI  # noqa: E402

OUT = ROOT / "build" / "figures"


def now_us() -> float:
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) / 1000


class XTest:
    def __init__(self, display_name: str):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open {display_name}")

    def button(self, down: bool) -> float:
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, int(down), 0)
        self.x11.XFlush(self.dpy)
        return now_us()

    def key(self, name: str, down: bool) -> float:
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, int(down), 0)
        self.x11.XFlush(self.dpy)
        return now_us()

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def note_on_times_us(m: Melodan):
    """Host times (µs) of the note-ons at the device."""
    base = None
    for _, event in m.events():
        if event.startswith("clock counter_us="):
            base = int(event.split("=", 1)[1])
    if base is None:
        raise RuntimeError("the capture device logged no clock line")
    return [base + t * 1000 for t, msg in m.short_messages() if (msg >> 16) & 0xFF]


def measure(m: Melodan, x: XTest, presses: int, kind: str):
    sent = []
    before = len(note_on_times_us(m))
    for i in range(presses):
        if kind == "mouse":
            sent.append(x.button(True))
            time.sleep(0.12)
            x.button(False)
        else:
            sent.append(x.key("z", True))
            time.sleep(0.12)
            x.key("z", False)
        time.sleep(0.13 + (i % 5) * 0.011)  # not in step with any timer of the program
    m.wait_for(lambda: len(note_on_times_us(m)) >= before + presses, 10)
    ons = note_on_times_us(m)[before:]
    lat = []
    for t in sent:
        after = [o for o in ons if o >= t - 500]
        if after:
            lat.append((after[0] - t) / 1000)
    return lat


def report(name, lat):
    if not lat:
        print(f"{name}: no note-ons matched")
        return
    q = statistics.quantiles(lat, n=20)
    print(f"{name}: {len(lat)} presses, median {statistics.median(lat):.2f} ms, min {min(lat):.2f}, "
          f"95th {q[-1]:.2f}, max {max(lat):.2f} ms")


def main():
    presses = int(sys.argv[1]) if len(sys.argv) > 1 else 60
    OUT.mkdir(parents=True, exist_ok=True)
    display = Display()
    try:
        launched = now_us()
        m = Melodan(display, OUT / "latency")
        try:
            base = [e for _, e in m.events() if e.startswith("clock counter_us=")]
            if base:
                load = int(base[0].split("=", 1)[1])
                print(f"clock check: the device loaded {(load - launched) / 1000:.0f} ms after the "
                      f"program was started (must be small and positive)")
            m.click(*MIDI)
            m.wait_for(lambda: any("open dev=0" in e for _, e in m.events()))
            m.move(KEYS[0] + 145, KEYS[1] + 60)
            time.sleep(0.3)
            x = XTest(display.name)
            try:
                kinds = sys.argv[2:3] or ["mouse", "key"]
                if "mouse" in kinds:
                    report("mouse press to note-on", measure(m, x, presses, "mouse"))
                if "key" in kinds:
                    report("key press to note-on", measure(m, x, presses, "key"))
            finally:
                x.close()
        finally:
            m.close()
    finally:
        display.close()


if __name__ == "__main__":
    main()
