"""Figures of SETUP.EXE's unattended runs under Wine, whole processes against a plain loop of the
platform's own calls in the same run (file_loop.exe: CopyFileW / DeleteFileW), rounds
alternating, medians:

- /S install of 200 MiB in 20 files against the copy loop over the same files (ratio);
- /S install of 99 small files (1 to 4 KiB) against the copy loop: the cost per file beyond the
  loop's, from the slope between 1 and 99 files (so that the start of each process cancels out);
- silent uninstall (UNKAEDE.EXE RECORD /S) of those 99 files against the delete loop, the same way.

Usage: python3 tests/figures/unattended_figures.py [ROUNDS]   (build first: win64 preset)"""

import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "win64"
SETUP = BUILD / "setup" / "SETUP.EXE"
LOOP = BUILD / "wine-tests" / "file_loop.exe"
WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
SERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
CACHE = Path(os.environ.get("XDG_CACHE_HOME", str(Path.home() / ".cache")))
PREFIX = Path(os.environ.get("WINEPREFIX", str(CACHE / "melodan-wine")))
WORK = ROOT / "build" / "unattended-figures"
ENV = dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")
ENV.pop("DISPLAY", None)  # nothing is shown; no display is needed


def wine_path(path: Path) -> str:
    return "Z:" + str(path).replace("/", "\\")


def make_package(name: str, sizes) -> Path:
    disk = WORK / name / "DISK"
    if disk.parent.exists():
        shutil.rmtree(disk.parent)
    disk.mkdir(parents=True)
    lines = ["[Title]", f"Setup=Figure {name}", "[Extend]", "SetupSpeed=1", "[CopyFile]"]
    for n, size in enumerate(sizes, 1):
        block = bytes((i * 131 + n) & 0xFF for i in range(4096))
        (disk / f"F{n}.DAT").write_bytes((block * (size // 4096 + 1))[:size])
        lines.append(f"File{n}=(App)\\F{n}.DAT")
    (disk / "SETUP.INI").write_bytes("\r\n".join(lines + [""]).encode("cp932"))
    shutil.copy(SETUP, disk)
    return disk


def timed(args, cwd=None) -> float:
    started = time.perf_counter()
    result = subprocess.run([WINE, *args], cwd=cwd, env=ENV, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - started
    if result.returncode != 0:
        raise SystemExit(f"{args[0]} ended with {result.returncode}")
    return elapsed


def target(name: str) -> tuple:
    host = PREFIX / "drive_c" / "figures" / name
    if host.exists():
        shutil.rmtree(host)
    host.parent.mkdir(parents=True, exist_ok=True)
    return host, "C:\\figures\\" + name


def install_pair(disk: Path):
    _, setup_target = target("setup")
    _, loop_target = target("loop")
    data_only = WORK / "data" / disk.parent.name
    if not data_only.exists():
        data_only.mkdir(parents=True)
        for f in disk.glob("F*.DAT"):
            shutil.copy(f, data_only)
    s = timed([str(disk / "SETUP.EXE"), "/S", f"/D={setup_target}"], cwd=disk)
    loop = timed([str(LOOP), "copy", wine_path(data_only), loop_target])
    return s, loop


def uninstall_pair():
    record = "C:\\figures\\setup\\UNSETUP.INI"
    s = timed([str(PREFIX / "drive_c" / "windows" / "UNKAEDE.EXE"), record, "/S"])
    loop = timed([str(LOOP), "delete", "C:\\figures\\loop"])
    return s, loop


def medians(pairs):
    return statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    for needed in (SETUP, LOOP):
        if not needed.exists():
            raise SystemExit(f"missing {needed}: cmake --build --preset win64")
    subprocess.run([str(ROOT / "scripts" / "wine-run"), "--prepare"], env=ENV, check=True)
    server = subprocess.Popen([SERVER, "-p", "-f"], env=ENV)  # one server for every run
    try:
        large = make_package("large", [10 << 20] * 20)
        small = make_package("small", [1024 * (1 + n % 4) for n in range(1, 100)])
        one = make_package("one", [2048])
        target("warm")
        timed([str(LOOP), "copy", wine_path(large), "C:\\figures\\warm"])  # the page cache warm
        target("warm")
        results = {"large": [], "small": [], "one": [], "un-small": [], "un-one": []}
        for _ in range(rounds):
            for name, disk in (("large", large), ("small", small), ("one", one)):
                results[name].append(install_pair(disk))
                if name != "large":
                    results["un-" + name].append(uninstall_pair())
        s, loop = medians(results["large"])
        print(f"/S install, 20 files of 10 MiB: SETUP {s:.3f} s, copy loop {loop:.3f} s, "
              f"ratio {s / loop:.3f} (target <= 1.1)")
        for kind, what, ours, plain in (("", "/S install", "SETUP", "loop"),
                                         ("un-", "silent uninstall", "UNKAEDE", "delete loop")):
            s99, l99 = medians(results[kind + "small"])
            s1, l1 = medians(results[kind + "one"])
            per_file = ((s99 - s1) - (l99 - l1)) / 98 * 1000
            print(f"{what}, 99 small files: {ours} {s99:.3f} s, {plain} {l99:.3f} s; one file: "
                  f"{s1:.3f} s, {l1:.3f} s; beyond the loop per file {per_file:.3f} ms "
                  f"(target <= 0.3)")
        print(f"({rounds} rounds, medians; whole processes under Wine)")
    finally:
        subprocess.run([SERVER, "-k"], env=ENV)
        server.wait()


if __name__ == "__main__":
    main()
