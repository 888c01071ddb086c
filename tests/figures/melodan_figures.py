"""Figures of the real Melodan.exe under Wine (virtual display, MIDI capture device, real input):
playback timing at speeds 25, 100 and 200, processor use during playback, recording accuracy,
start-up time, executable size and working set. Prints a report; takes about 8 minutes.

Usage: python3 tests/figures/melodan_figures.py [--quick]   (E2E_WIDTH=win32: the 32-bit build)"""

import math
import os
import random
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from melodan_session import ROOT, Display, Melodan  # noqa: E402
import width  # noqa: E402
from process_stats import pid_of  # noqa: E402
from test_melodan_e2e import MIDI, FILE_IN, PLAY, RECORD, CHECK, CONFIRM, FILE_OUT, KEYS, dialog_answer  # noqa: E402

OUT = ROOT / "build" / "figures"
SPEED_LEFT = (396, 36)   # the speed bar's arrows
SPEED_RIGHT = (453, 36)
LEAD_IN = 8000           # ms of silence at the start of the record, to set the speed meanwhile


def make_record(path: Path, waits: int, rng: random.Random):
    """A record of `waits` waits of 50..2000 ms (log-uniform), one message after each."""
    lines = ["yumekazeoto", "channel=1", f"timer1_={LEAD_IN}", "noteon_=00060"]
    values = []
    for i in range(waits):
        v = int(round(math.exp(rng.uniform(math.log(50), math.log(2000)))))
        values.append(v)
        if i % 2 == 0:
            lines += [f"timer1_={v}", "noteoff=00060"]
        else:
            lines += [f"timer2_={v}", "noteon_=00060"]
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode("cp932"))
    return values


def cpu_seconds(pid: int) -> float:
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_kib(pid: int) -> int:
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def wine_pids(name: str):
    pids = []
    for p in Path("/proc").iterdir():
        if p.name.isdigit():
            try:
                if name in (p / "cmdline").read_bytes().decode(errors="replace"):
                    pids.append(int(p.name))
            except OSError:
                pass
    return pids


def play_at_speed(display, record: Path, values, speed: int, measure_cpu: bool):
    m = Melodan(display, OUT / f"speed{speed}")
    report = {}
    try:
        m.click(*FILE_IN)
        dialog_answer(m, record)
        m.click(*PLAY)
        time.sleep(0.5)
        clicks = (100 - speed) // 10 + 1 if speed < 100 else (speed - 100) // 10
        for _ in range(clicks):
            m.click(*(SPEED_LEFT if speed < 100 else SPEED_RIGHT))
        pid = pid_of("Melodan.exe") or None
        server = max(wine_pids("wineserver"), default=None)
        total = LEAD_IN / 1000 + sum(values) * speed / 100000 + 5
        if measure_cpu and pid:
            time.sleep(LEAD_IN / 1000)
            c0, s0, t0 = cpu_seconds(pid), cpu_seconds(server) if server else 0, time.monotonic()
            time.sleep(30)
            c1, s1, t1 = cpu_seconds(pid), cpu_seconds(server) if server else 0, time.monotonic()
            report["cpu_program_pct"] = 100 * (c1 - c0) / (t1 - t0)
            report["cpu_wineserver_pct"] = 100 * (s1 - s0) / (t1 - t0)
            report["rss_kib"] = rss_kib(pid)
        # The lead-in's note-on sends two messages, then each wait is followed by a note-off (one)
        # or a note-on (two), alternately.
        expected = 2 + sum(1 if i % 2 == 0 else 2 for i in range(len(values)))
        m.wait_for(lambda: len(m.note_messages()) >= expected, total + 30)
        msgs = m.note_messages()
        # msgs: off, on (after the lead-in), then one message after each wait (noteon_ lines send
        # an off and an on at once: keep the last of each pair).
        # A note-on line sends an off and an on: the on belongs to the same moment as the off.
        times = []
        for t, msg in msgs:
            if (msg >> 16) & 0xFF and times:
                times[-1] = t
            else:
                times.append(t)
        gaps = [b - a for a, b in zip(times, times[1:])]
        errors = [g - v * speed // 100 for g, v in zip(gaps, values)]
        report["errors"] = errors
        report["waits"] = len(errors)
        report["median_ms"] = statistics.median([abs(e) for e in errors]) if errors else None
        report["max_ms"] = max(abs(e) for e in errors) if errors else None
        report["mean_signed_ms"] = statistics.mean(errors) if errors else None
    finally:
        m.close()
    return report


def recording_accuracy(display):
    m = Melodan(display, OUT / "recording")
    holds = [100, 250, 500, 1000, 2000, 3000]
    try:
        m.click(*MIDI)
        m.click(*RECORD)
        time.sleep(0.3)
        for ms in holds:
            m.press(KEYS[0] + 145, KEYS[1] + 60)
            time.sleep(ms / 1000)
            m.release()
            time.sleep(0.3)
        played = len(m.note_messages())
        m.click(*CHECK)
        saved = OUT / "recorded.txt"
        if saved.exists():
            saved.unlink()
        # The check plays the take again: as many messages as the recording sent.
        m.wait_for(lambda: len(m.note_messages()) >= 2 * played, sum(holds) / 1000 + 15)
        time.sleep(0.5)
        m.screenshot(OUT / "recording_before_confirm.png", 720, 280)
        m.click(*CONFIRM)
        m.click(*FILE_OUT)
        time.sleep(1)
        m.screenshot_screen(OUT / "recording_save.png")
        dialog_answer(m, saved)
        m.wait_for(saved.exists, 5)
        lines = saved.read_bytes().decode("cp932").split("\r\n")
        got = [int(l[8:]) for l in lines if l.startswith("timer1_=")]
        return list(zip(holds, got))
    finally:
        m.close()


def main():
    quick = "--quick" in sys.argv
    OUT.mkdir(parents=True, exist_ok=True)
    exe = ROOT / "build" / "win64" / "keyboard" / "Melodan.exe"
    print(f"Melodan.exe: {exe.stat().st_size} bytes (x86_64, static runtime)")
    i686 = ROOT / "build" / "win32" / "keyboard" / "Melodan.exe"
    if i686.exists():
        print(f"Melodan.exe (i686): {i686.stat().st_size} bytes")
    print(f"measured: the {width.WIDTH} build (E2E_WIDTH)")
    display = Display()
    try:
        starts = []
        for _ in range(3):
            m = Melodan(display, OUT / "start")
            starts.append(m.visible_after)
            m.close()
        print(f"start-up to visible window (wine process start included): "
              f"median {statistics.median(starts):.2f} s of {[round(s, 2) for s in starts]}")

        print("recording accuracy (held ms -> recorded ms):", recording_accuracy(display))

        record = OUT / "timing.txt"
        values = make_record(record, 40 if quick else 200, random.Random(7))
        print(f"timing record: {len(values)} waits of {min(values)}..{max(values)} ms, "
              f"{sum(values) / 1000:.0f} s at speed 100")
        for speed in (100, 25, 200):
            r = play_at_speed(display, record, values, speed, measure_cpu=(speed == 100))
            r.pop("errors", None)
            print(f"speed {speed}: {r}")
    finally:
        display.close()


if __name__ == "__main__":
    main()
