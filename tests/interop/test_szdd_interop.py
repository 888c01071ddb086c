#!/usr/bin/env python3
"""Our SZDD files against tools we did not write: Debian's mscompress and msexpand.

Runs the native drivers of the build (build/native/tests/bench/szdd_compress and szdd_expand, or
the folder given as the first argument):
- every file compressed by our encoder is expanded by msexpand to the original, byte for byte:
  the empty file, one and two bytes, runs around the longest match, spaces at the start, binary
  and text, data longer than the window;
- every file compressed by mscompress is expanded by our decoder to the original. mscompress
  writes wrong data for files of fewer than 16 bytes (the empty file comes out as one byte, a
  two-byte file as a zero and a reference to spaces); there our decoder must give what msexpand
  gives, up to the length the header declares;
- our files are no more than 2 % larger than mscompress's on the text and the executables.
Prints each failed check and exits 1 when there is one.
"""
import glob
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

if sys.version_info < (3, 9) and sys.executable != "/usr/bin/python3":
    # random.randbytes; the system's Python has it where another one on the path is older.
    os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])

ROOT = pathlib.Path(__file__).resolve().parents[2]
DRIVERS = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/native/tests/bench"
COMPRESS = DRIVERS / "szdd_compress"
EXPAND = DRIVERS / "szdd_expand"
MSCOMPRESS_SHORTEST_RIGHT = 16
failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(what)
        print(f"FAIL {what}" + (f"\n  {detail}" if detail else ""))


def text_corpus():
    licenses = sorted(glob.glob("/usr/share/common-licenses/*"))
    return b"".join(pathlib.Path(p).read_bytes() for p in licenses if pathlib.Path(p).is_file())


def inputs():
    rng = random.Random(5)
    block = rng.randbytes(3000)
    text = text_corpus()
    cases = {
        "empty.bin": b"",
        "one.bin": b"A",
        "two.bin": b"AB",
        "three.bin": b"abc",
        "spaces2.bin": b"  ",
        "short15.txt": b"fifteen bytes!!",
        "run17.bin": b"x" * 17,
        "run18.bin": b"x" * 18,
        "run19.bin": b"x" * 19,
        "bytes256.bin": bytes(range(256)),
        "spaces_first.txt": b" " * 40 + b"text after the spaces\r\n" + b" " * 18,
        "spaces5000.txt": b" " * 5000,
        "long_run.bin": b"\0" * 100000,
        "random.bin": rng.randbytes(65536),
        "repeats.bin": block + rng.randbytes(1000) + block + rng.randbytes(3000) + block,
        "ls.exe": pathlib.Path("/bin/ls").read_bytes(),
        "licenses.txt": text,
    }
    melodan = ROOT / "build/win64/keyboard/Melodan.exe"
    if melodan.exists():
        cases["Melodan.exe"] = melodan.read_bytes()
    return cases


def run(args, cwd=None):
    result = subprocess.run([str(a) for a in args], cwd=cwd, capture_output=True)
    return result.returncode, result.stderr.decode(errors="replace")


def declared_length(compressed):
    return int.from_bytes(compressed[10:14], "little")


def main():
    for tool in ("mscompress", "msexpand"):
        if shutil.which(tool) is None:
            print(f"{tool} missing: apt-get install mscompress")
            return 1
    for driver in (COMPRESS, EXPAND):
        if not driver.exists():
            print(f"{driver} missing: cmake --build --preset native --target szdd_compress szdd_expand")
            return 1
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        for name, data in inputs().items():
            # One folder per file and side: both tools name their output after their input.
            ours_dir, theirs_dir = work / "ours" / name, work / "theirs" / name
            ours_dir.mkdir(parents=True)
            theirs_dir.mkdir(parents=True)
            (ours_dir / name).write_bytes(data)
            (theirs_dir / name).write_bytes(data)

            # Ours, expanded by msexpand (which writes NAME for NAME_).
            status, error = run([COMPRESS, ours_dir / name, ours_dir / (name + "_")])
            check(f"{name}: szdd_compress succeeds", status == 0, error)
            ours = (ours_dir / (name + "_")).read_bytes()
            check(f"{name}: our header declares {len(data)} bytes",
                  declared_length(ours) == len(data), f"declared {declared_length(ours)}")
            (ours_dir / name).unlink()
            status, error = run(["msexpand", name + "_"], cwd=ours_dir)
            check(f"{name}: msexpand takes our file", status == 0, error)
            expanded = (ours_dir / name).read_bytes() if (ours_dir / name).exists() else None
            check(f"{name}: msexpand gives our input back byte for byte", expanded == data,
                  f"{len(data)} bytes in, {None if expanded is None else len(expanded)} out")

            # mscompress's, expanded by our decoder (and by msexpand, for the short files).
            status, error = run(["mscompress", name], cwd=theirs_dir)
            check(f"{name}: mscompress succeeds", status == 0, error)
            theirs = (theirs_dir / (name + "_")).read_bytes()
            status, error = run([EXPAND, theirs_dir / (name + "_"), theirs_dir / "ours.out"])
            check(f"{name}: our decoder takes mscompress's file", status == 0, error)
            decoded = (theirs_dir / "ours.out").read_bytes()
            if len(data) >= MSCOMPRESS_SHORTEST_RIGHT:
                check(f"{name}: our decoder gives mscompress's input back", decoded == data,
                      f"{len(data)} bytes in, {len(decoded)} out")
            else:
                (theirs_dir / name).unlink()
                run(["msexpand", name + "_"], cwd=theirs_dir)
                msexpanded = (theirs_dir / name).read_bytes()
                check(f"{name}: our decoder reads mscompress's short file as msexpand does",
                      decoded == msexpanded[:declared_length(theirs)],
                      f"ours {decoded!r}, msexpand's {msexpanded!r}")

            if name.endswith((".exe", ".txt")) and len(data) > 65536:
                ratio = len(ours) / len(theirs)
                print(f"  {name}: {len(data)} bytes, ours {len(ours)}, mscompress {len(theirs)}"
                      f" ({ratio:.3f})")
                check(f"{name}: ours within 2 % of mscompress", ratio <= 1.02)
    print(f"SZDD interop: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
