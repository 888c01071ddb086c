"""Figures of the setup program under Wine, each against a reference in the same run:

- the install run's copy of 99 small files (1 ms pause after each) and of a 200 MB package,
  against a plain loop of the platform's CopyFileW over the same files (install_bench.exe);
- start-up of SETUP.EXE until its dialog is visible, against Melodan.exe until its window is
  visible, runs alternating;
- the working set of each once its window shows, and the size of SETUP.EXE (both widths).

Build first: cmake --build --preset win64 (and win32 for the 32-bit size)."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from process_stats import pid_of, rss_kib  # noqa: E402
from melodan_session import BUILD, ROOT, WINE, Display, Melodan  # noqa: E402

SETUP = BUILD / "setup" / "SETUP.EXE"
TITLE = "図表用セットアップ"


def wine_env(display: Display) -> dict:
    cache = Path(os.environ.get("XDG_CACHE_HOME", str(Path.home() / ".cache")))
    return dict(display.env, WINEPREFIX=os.environ.get("WINEPREFIX", str(cache / "melodan-wine")),
                WINEDEBUG="-all", LANG="ja_JP.UTF-8")


def install_bench():
    bench = BUILD / "wine-tests" / "install_bench.exe"
    for size, rounds in (("small", "9"), ("large", "5")):
        out = subprocess.run([str(ROOT / "scripts" / "wine-run"), str(bench), size, rounds],
                             capture_output=True, text=True, env=dict(os.environ, LANG="ja_JP.UTF-8"))
        print(out.stdout.strip())


def setup_start(display: Display, disk: Path):
    env = wine_env(display)
    started = time.monotonic()
    proc = subprocess.Popen([WINE, str(disk / "SETUP.EXE")], cwd=disk, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE],
                   env=display.env, capture_output=True, timeout=60)
    visible = time.monotonic() - started
    time.sleep(1.0)
    rss = rss_kib(pid_of("SETUP.EXE"))
    subprocess.run(["pkill", "-f", "SETUP.EXE"])
    proc.wait()
    time.sleep(0.5)  # the instance lock goes with the process
    return visible, rss


def start_figures():
    display = Display()
    work = Path(tempfile.mkdtemp(prefix="setup-figures-"))
    try:
        disk = work / "disk"
        disk.mkdir()
        shutil.copy(SETUP, disk)
        (disk / "SETUP.INI").write_bytes(f"[Title]\r\nSetup={TITLE}\r\n".encode("cp932"))
        setup_times, setup_rss, melodan_times, melodan_rss = [], [], [], []
        for _ in range(5):
            visible, rss = setup_start(display, disk)
            setup_times.append(visible)
            setup_rss.append(rss)
            m = Melodan(display, work / "melodan")
            time.sleep(1.0)
            melodan_times.append(m.visible_after)
            melodan_rss.append(rss_kib(m.process_id()))
            m.close()
        s, m = statistics.median(setup_times), statistics.median(melodan_times)
        print(f"start-up to the dialog shown: SETUP.EXE median {s:.2f} s, Melodan.exe {m:.2f} s, "
              f"ratio {s / m:.2f} (wine process start included)")
        s, m = statistics.median(setup_rss), statistics.median(melodan_rss)
        print(f"working set once shown: SETUP.EXE {s} KiB, Melodan.exe {m} KiB, ratio {s / m:.2f}")
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    print(f"SETUP.EXE: {SETUP.stat().st_size} bytes (x86_64, static runtime)")
    i686 = ROOT / "build" / "win32" / "setup" / "SETUP.EXE"
    if i686.exists():
        print(f"SETUP.EXE (i686): {i686.stat().st_size} bytes")
    install_bench()
    start_figures()


if __name__ == "__main__":
    main()
