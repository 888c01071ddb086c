#!/usr/bin/env python3
"""Our SZDD encoder against mscompress (Debian's mscompress package), in one run on the same
files: Melodan.exe (build/win64/keyboard/Melodan.exe, built when missing), a text corpus (the
licenses of /usr/share/common-licenses, then manual pages of man1, 4 MB in all) and 4 MB of random
bytes (a fixed seed). Each command (`mscompress NAME`, `szdd_compress NAME NAME_`) is timed as a
whole process from start to exit, five times in turn, and the median is taken; our output is
checked against the original with our decoder. Prints the sizes, the ratio of the sizes
(ours/mscompress) and the ratio of the speeds (how many times faster ours is).

Usage: python3 tests/figures/szdd_compress_figures.py [repetitions]
"""
import gzip
import pathlib
import random
import shutil
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
WORK = ROOT / "build/figures/szdd_compress"
BENCH = ROOT / "build/native/tests/bench"
MELODAN = ROOT / "build/win64/keyboard/Melodan.exe"
CORPUS_SIZE = 4 << 20
REPETITIONS = int(sys.argv[1]) if len(sys.argv) > 1 else 5


def text_corpus():
    parts, size = [], 0
    sources = sorted(pathlib.Path("/usr/share/common-licenses").iterdir())
    sources += sorted(pathlib.Path("/usr/share/man/man1").glob("*.gz"))
    for path in sources:
        if size >= CORPUS_SIZE:
            break
        if not path.is_file():
            continue
        data = gzip.decompress(path.read_bytes()) if path.suffix == ".gz" else path.read_bytes()
        parts.append(data)
        size += len(data)
    return b"".join(parts)[:CORPUS_SIZE]


def ensure_built():
    if not MELODAN.exists():
        subprocess.run(["cmake", "--preset", "win64"], cwd=ROOT, check=True, capture_output=True)
        subprocess.run(["cmake", "--build", "--preset", "win64", "-j2", "--target", "Melodan"],
                       cwd=ROOT, check=True)
    if not (BENCH / "szdd_compress").exists() or not (BENCH / "szdd_expand").exists():
        subprocess.run(["cmake", "--build", "--preset", "native", "-j2", "--target",
                        "szdd_compress", "szdd_expand"], cwd=ROOT, check=True)


def timed(args, cwd):
    start = time.perf_counter()
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def measure(name, data):
    folder = WORK / name
    folder.mkdir(parents=True, exist_ok=True)
    source = folder / name
    source.write_bytes(data)
    theirs_file, ours_file = folder / (name + "_"), folder / (name + ".ours_")
    theirs_times, ours_times = [], []
    for _ in range(REPETITIONS):
        theirs_file.unlink(missing_ok=True)  # mscompress refuses to replace a file
        theirs_times.append(timed(["mscompress", name], folder))
        ours_file.unlink(missing_ok=True)
        ours_times.append(timed([str(BENCH / "szdd_compress"), name, ours_file.name], folder))
    subprocess.run([str(BENCH / "szdd_expand"), str(ours_file), str(folder / "check")], check=True)
    if (folder / "check").read_bytes() != data:
        sys.exit(f"{name}: our file does not expand to the original")
    return {
        "name": name, "size": len(data),
        "theirs": theirs_file.stat().st_size, "ours": ours_file.stat().st_size,
        "theirs_s": statistics.median(theirs_times), "ours_s": statistics.median(ours_times),
    }


def main():
    if shutil.which("mscompress") is None:
        sys.exit("mscompress missing: apt-get install mscompress")
    ensure_built()
    WORK.mkdir(parents=True, exist_ok=True)
    rows = [
        measure("Melodan.exe", MELODAN.read_bytes()),
        measure("corpus.txt", text_corpus()),
        measure("random.bin", random.Random(1).randbytes(4 << 20)),
    ]
    print(f"median of {REPETITIONS} runs of each whole command\n")
    print(f"{'file':<12} {'bytes':>9} {'mscompress':>11} {'ours':>9} {'size ours/theirs':>17}"
          f" {'mscompress ms':>14} {'ours ms':>9} {'speed ours/theirs':>18}")
    for r in rows:
        print(f"{r['name']:<12} {r['size']:>9} {r['theirs']:>11} {r['ours']:>9}"
              f" {r['ours'] / r['theirs']:>17.4f} {r['theirs_s'] * 1000:>14.1f}"
              f" {r['ours_s'] * 1000:>9.1f} {r['theirs_s'] / r['ours_s']:>17.1f}x")


if __name__ == "__main__":
    main()
