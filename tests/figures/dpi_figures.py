"""Both programs at several screen resolutions under Wine (one prefix of their own,
melodan-wine-figures, whose LogPixels value is set before each start):

- screenshots of Melodan.exe (its window) and of SETUP.EXE (the whole screen, its readme shown)
  at 96, 144 and 192 pixels per inch, in build/dpi-shots/;
- start-up until the window is visible and the working set once it shows, at 96 and at 192,
  runs alternating, medians of 5: the cost of scaling (target: no more than 10 % of either).

Build first: cmake --build --preset win64. Usage: python3 tests/figures/dpi_figures.py [ROUNDS]"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import screen_scale  # noqa: E402
sys.path.insert(0, str(Path(__file__).resolve().parent))
from process_stats import pid_of, rss_kib  # noqa: E402
from melodan_session import BUILD, ROOT, WINE, Display, Melodan  # noqa: E402

SETUP = BUILD / "setup" / "SETUP.EXE"
SHOTS = ROOT / "build" / "dpi-shots"
TITLE = "Melodan セットアップ"
README = "Melodan をお使いになる前にお読みください。\r\n" * 3


WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
PREFIX = Path(os.environ.get("XDG_CACHE_HOME", str(Path.home() / ".cache"))) / "melodan-wine-figures"


def use(dpi: int) -> dict:
    """The environment of a run at `dpi`: the same prefix each time, its LogPixels set, its server
    running (a server started for the first program would be timed with it)."""
    screen_scale.use(dpi)
    os.environ["WINEPREFIX"] = str(PREFIX)
    env = dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8")
    screen_scale.prepare(env)
    # It stays, serving the programs started later.
    subprocess.Popen([WINESERVER, "-p", "300"], env=env, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
    return env


def make_disk(work: Path) -> Path:
    disk = work / "disk"
    disk.mkdir()
    shutil.copy(SETUP, disk)
    (disk / "SETUP.INI").write_bytes(
        f"[Title]\r\nSetup={TITLE}\r\n[Readme]\r\nFile=README.TXT\r\n".encode("cp932"))
    (disk / "README.TXT").write_bytes(README.encode("cp932"))
    return disk


def setup_run(display: Display, disk: Path, env: dict, shot: Path = None):
    env = dict(env, DISPLAY=display.env["DISPLAY"])
    started = time.monotonic()
    proc = subprocess.Popen([WINE, str(disk / "SETUP.EXE")], cwd=disk, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{TITLE}$"],
                   env=display.env, capture_output=True, timeout=60)
    visible = time.monotonic() - started
    time.sleep(1.5)
    rss = rss_kib(pid_of("SETUP.EXE"))
    if shot:
        subprocess.run(["import", "-window", "root", str(shot)], env=display.env, check=True)
    subprocess.run(["pkill", "-f", "SETUP.EXE"])
    proc.wait()
    time.sleep(0.5)  # the instance lock goes with the process
    return visible, rss


def melodan_run(display: Display, work: Path, shot: Path = None):
    m = Melodan(display, work / "melodan")
    time.sleep(1.5)
    rss = rss_kib(m.process_id())
    if shot:
        m.screenshot(shot)
    visible = m.visible_after
    m.close()
    return visible, rss


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    SHOTS.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="dpi-figures-"))
    display = Display(1920, 1200)  # room for both programs at 200 %
    try:
        disk = make_disk(work)
        for dpi in (96, 144, 192):
            env = use(dpi)
            melodan_run(display, work, SHOTS / f"melodan-{dpi}.png")
            setup_run(display, disk, env, SHOTS / f"setup-{dpi}.png")
            print(f"screenshots at {dpi}: {SHOTS}/melodan-{dpi}.png, {SHOTS}/setup-{dpi}.png")
        figures = {(program, dpi): ([], []) for program in ("Melodan", "SETUP") for dpi in (96, 192)}
        for _ in range(rounds):
            for dpi in (96, 192):
                env = use(dpi)
                for program, run in (("Melodan", lambda: melodan_run(display, work)),
                                     ("SETUP", lambda: setup_run(display, disk, env))):
                    visible, rss = run()
                    figures[(program, dpi)][0].append(visible)
                    figures[(program, dpi)][1].append(rss)
        for program in ("Melodan", "SETUP"):
            t96, t192 = (statistics.median(figures[(program, d)][0]) for d in (96, 192))
            r96, r192 = (statistics.median(figures[(program, d)][1]) for d in (96, 192))
            print(f"{program}: start-up to visible {t96:.3f} s at 96, {t192:.3f} s at 192 "
                  f"(ratio {t192 / t96:.3f}); working set {r96} KiB at 96, {r192} KiB at 192 "
                  f"(ratio {r192 / r96:.3f}); median of {rounds}, runs alternating")
    finally:
        # The server kept running would outlive the virtual display its programs were shown on.
        subprocess.run([WINESERVER, "-k"], env=dict(os.environ, WINEPREFIX=str(PREFIX)),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
