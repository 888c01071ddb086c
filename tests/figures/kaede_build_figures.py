"""Figures of `KaedeDisk build`: its time and peak memory for Melodan's own disk and for a package
of 100 files, against a plain `cp -r` of the same folder of files, in the same rounds (the two
alternate, so that neither always finds the caches as the other left them). Each command is a
whole process; its peak memory is the maximum resident set GNU time reports for it (a process
started by this script itself would count the script's own memory from before it started).

The 100-file package: its script and the 99 files a script can install (90 as they are, 9
compressed on the disk as "_" sources), 4 to 256 KiB each, of bytes that compress about as
programs do.

Usage: python3 tests/figures/kaede_build_figures.py [ROUNDS=7]
Needs build/native/tools/setup_disk/KaedeDisk and the win64 programs (SETUP.EXE, Melodan.exe,
MelodanConvert.exe)."""

import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "melodan_disk"))
import make_disk  # noqa: E402

KAEDE_DISK = ROOT / "build" / "native" / "tools" / "setup_disk" / "KaedeDisk"
WIN64 = ROOT / "build" / "win64"
SETUP_EXE = WIN64 / "setup" / "SETUP.EXE"


def timed(command):
    """Seconds and peak resident KiB of one run of `command`; fails on a non-zero status."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            raise SystemExit(f"{command[0]} failed: {done.stderr.decode(errors='replace')}")
        return elapsed, int(report.read().split()[-1])


def hundred_files(folder: Path) -> Path:
    """The 100-file package's folder of files; returns its script."""
    rng = random.Random(100)
    words = [bytes(rng.randrange(256) for _ in range(rng.randrange(2, 12))) for _ in range(300)]
    lines = ["[Title]", "Setup=Figure セットアップ", "[ProgramID]", "ID=FIGURE",
             "[DefaultFolder]", "Folder=(Prg)\\Figure", "[CopyFile]"]
    for n in range(1, 100):
        size = rng.randrange(4, 257) * 1024
        data = bytearray()
        while len(data) < size:
            data += rng.choice(words)
        compressed = n % 10 == 0
        name = f"F{n:03d}.DAT"
        (folder / name).write_bytes(bytes(data[:size]))
        source = f"F{n:03d}.DA_|{name}" if compressed else name
        lines.append(f"File{n}=(App)\\{source}")
    script = folder / "SETUP.INI"
    script.write_bytes(("\r\n".join(lines) + "\r\n").encode("cp932"))
    return script


def compare(label, files: Path, script: Path, rounds: int, work: Path):
    build = {"seconds": [], "kib": []}
    copy = {"seconds": [], "kib": []}
    for round_number in range(rounds):
        order = ("build", "copy") if round_number % 2 == 0 else ("copy", "build")
        for which in order:
            out = work / f"out-{which}"
            if out.exists():
                shutil.rmtree(out)
            if which == "build":
                seconds, kib = timed([str(KAEDE_DISK), "build", str(script), "--files",
                                      str(files), "--setup", str(SETUP_EXE), "--out", str(out)])
                build["seconds"].append(seconds)
                build["kib"].append(kib)
            else:
                seconds, kib = timed(["cp", "-r", str(files), str(out)])
                copy["seconds"].append(seconds)
                copy["kib"].append(kib)
    size = sum(f.stat().st_size for f in files.iterdir() if f.is_file())
    b = statistics.median(build["seconds"])
    c = statistics.median(copy["seconds"])
    print(f"{label}: {size / 1e6:.1f} MB in {len(list(files.iterdir()))} files, "
          f"medians of {rounds} rounds")
    print(f"  KaedeDisk build: {b * 1000:.1f} ms (min {min(build['seconds']) * 1000:.1f}, "
          f"max {max(build['seconds']) * 1000:.1f}), peak {max(build['kib']) / 1024:.1f} MiB")
    print(f"  cp -r:           {c * 1000:.1f} ms (min {min(copy['seconds']) * 1000:.1f}, "
          f"max {max(copy['seconds']) * 1000:.1f}), peak {max(copy['kib']) / 1024:.1f} MiB")
    print(f"  ratio build / cp -r: time {b / c:.1f}, peak memory "
          f"{max(build['kib']) / max(copy['kib']):.1f}")


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    needed = [KAEDE_DISK, SETUP_EXE, WIN64 / "keyboard" / "Melodan.exe",
              WIN64 / "tools" / "record_convert" / "MelodanConvert.exe"]
    missing = [str(p) for p in needed if not p.is_file()]
    if missing:
        print("missing: " + ", ".join(missing))
        return 1
    with tempfile.TemporaryDirectory() as temp:
        work = Path(temp)
        melodan = work / "melodan-files"
        melodan.mkdir()
        script = make_disk.gather_files(melodan, needed[2], needed[3])
        compare("Melodan's disk", melodan, script, rounds, work)
        package = work / "hundred-files"
        package.mkdir()
        compare("100-file package", package, hundred_files(package), rounds, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
