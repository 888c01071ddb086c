"""Playback waits and processor use of the real Melodan.exe under Wine against a reference build,
in turns within one run (so that the machine's load falls on both alike): each build plays the
same record of waits at speeds 100, 25 and 200, and the error of every wait (from one note
message to the next at the MIDI capture device, against the recorded time scaled by the speed)
is collected; at speed 100 the program's processor use is read from /proc over 30 s.

Usage: python3 tests/figures/playback_pair_figures.py REFERENCE.exe [ROUNDS [WAITS]]
(default 2 rounds of 40 waits; E2E_WIDTH=win32 measures the 32-bit builds; THIS_EXE=path
measures that build in place of the width's own)"""

import os
import random
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from melodan_session import BUILD, Display  # noqa: E402
from melodan_figures import OUT, make_record, play_at_speed  # noqa: E402
from process_stats import build_pair  # noqa: E402

SPEEDS = (100, 25, 200)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    builds = build_pair(sys.argv[1], BUILD / "keyboard" / "Melodan.exe")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    waits = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    OUT.mkdir(parents=True, exist_ok=True)
    record = OUT / "pair-timing.txt"
    values = make_record(record, waits, random.Random(7))
    errors = {(b, s): [] for b in builds for s in SPEEDS}
    cpu = {b: [] for b in builds}
    display = Display()
    try:
        for _ in range(rounds):
            for name, exe in builds.items():
                os.environ["MELODAN_EXE"] = str(exe)
                for speed in SPEEDS:
                    r = play_at_speed(display, record, values, speed, measure_cpu=speed == 100)
                    errors[(name, speed)] += r.get("errors", [])
                    if "cpu_program_pct" in r:
                        cpu[name].append(r["cpu_program_pct"])
    finally:
        display.close()
    print(f"{waits} waits of {min(values)}..{max(values)} ms per run, {rounds} rounds in turns")
    for name in builds:
        for speed in SPEEDS:
            e = [abs(x) for x in errors[(name, speed)]]
            if e:
                print(f"{name}, speed {speed}: {len(e)} waits, median error "
                      f"{statistics.median(e):.2f} ms, max {max(e):.2f} ms, "
                      f"mean signed {statistics.mean(errors[(name, speed)]):+.2f} ms")
        if cpu[name]:
            print(f"{name}: processor during playback {statistics.median(cpu[name]):.2f} % of a "
                  f"core (median of {[round(c, 2) for c in cpu[name]]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
