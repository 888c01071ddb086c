"""Start-up and working set of the real Melodan.exe under Wine against a reference build, in
turns within one run (so that the machine's load falls on both alike): the time from the start
of the Wine process until the window is visible, and the working set once it shows (the
program's own process, from /proc), with the medians' ratios.

Usage: python3 tests/figures/startup_figures.py REFERENCE.exe [ROUNDS]   (default 5 rounds;
THIS_EXE=path measures that build in place of the width's own)"""

import os
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from melodan_session import BUILD, ROOT, Display, Melodan  # noqa: E402
from process_stats import build_pair, pid_of, rss_kib  # noqa: E402

OUT = ROOT / "build" / "figures"


def one_start(display: Display, exe: Path, name: str):
    """(seconds to visible, working set in KiB a moment after)."""
    os.environ["MELODAN_EXE"] = str(exe)
    m = Melodan(display, OUT / f"startup-{name}")
    try:
        time.sleep(1.0)  # what the first paint and the device list bring
        return m.visible_after, rss_kib(pid_of("Melodan.exe"))
    finally:
        m.close()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    builds = build_pair(sys.argv[1], BUILD / "keyboard" / "Melodan.exe")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    times = {name: [] for name in builds}
    sets = {name: [] for name in builds}
    display = Display()
    try:
        # Not counted: the first start after the prefix was idle also starts Wine's services.
        one_start(display, builds["reference"], "warm-up")
        for _ in range(rounds):
            for i, (name, exe) in enumerate(builds.items()):
                seconds, kib = one_start(display, exe, f"b{i}")
                times[name].append(seconds)
                sets[name].append(kib)
    finally:
        display.close()
    for name in builds:
        print(f"{name}: start-up to visible median {statistics.median(times[name]):.3f} s "
              f"{[round(t, 3) for t in times[name]]}, working set median "
              f"{statistics.median(sets[name]) / 1024:.1f} MiB")
    t = statistics.median(times["this build"]) / statistics.median(times["reference"])
    w = statistics.median(sets["this build"]) / statistics.median(sets["reference"])
    print(f"ratio to the reference: start-up {t:.3f}, working set {w:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
