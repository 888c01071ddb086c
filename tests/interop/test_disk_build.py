#!/usr/bin/env python3
"""KaedeDisk build against tools we did not write, and its Windows build against its native one.

A package with a Japanese file name, the empty, one- and two-byte files and a larger program,
all but one compressed, with an AUTO.EXT destination, built into disks of 150 KiB:
- `sha256sum -c SHA256SUMS` accepts the set, and `sha256sum -c SHA256.SUM` each disk alone;
- msexpand expands every compressed file to its original, byte for byte;
- the (Dch) markers that the build wrote are where a disk changes;
- KaedeDisk.exe under Wine (the platform's own file, text and checksum services) builds the same
  inputs into the very same bytes;
- a second native build into another folder gives the same bytes (nothing of the time or the
  place goes in).
Usage: python3 tests/interop/test_disk_build.py [NATIVE-KaedeDisk [WINDOWS-KaedeDisk.exe]]
(the Windows build of E2E_WIDTH, win64 by default, unless one is named)
Prints each failed check and exits 1 when there is one.
"""
import os
import pathlib
import random
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "interop"))
from disk_checks import NATIVE, check, finish, same_trees  # noqa: E402
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import width  # noqa: E402
WINDOWS = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else \
    width.BUILD / "tools/setup_disk/KaedeDisk.exe"


def windows_path(path: pathlib.Path) -> str:
    return "Z:" + str(path.resolve()).replace("/", "\\")


def make_files(folder: pathlib.Path):
    rng = random.Random(7)
    program = b"".join(rng.randbytes(40) + bytes([rng.randrange(256)]) * 200 for _ in range(600))
    originals = {
        "SETUP.EXE": b"MZ stand-in for the setup program",
        "README.TXT": "お読みください\r\n".encode("cp932"),
        "EMPTY.DAT": b"",
        "ONE.DAT": b"1",
        "TWO.DAT": b"22",
        "VIEWER.EXE": program,
        "NOISE.BIN": rng.randbytes(120_000),
        "日本語.TXT": "日本語のファイル\r\n".encode("cp932"),
    }
    for name, data in originals.items():
        (folder / name).write_bytes(data)
    script = ("[ProgramID]\r\nID=INTEROP\r\n[Readme]\r\nFile=README.TXT\r\n"
              "[CopyFile]\r\nFile1=(App)\\EMPTY.DA_\r\nFile2=(App)\\ONE.DA_|ONE.DAT\r\n"
              "File3=(App)\\TWO.DA_\r\nFile4=(App)\\VIEWER.EX_\r\nFile5=(App)\\NOISE.BI_\r\n"
              "File6=(App)\\日本語.TXT\r\n")
    (folder / "SETUP.INI").write_bytes(script.encode("cp932"))
    return originals


def build(tool, script, files, out, windows=False):
    args = ["build", script, "--files", files, "--out", out, "--disk-size", "150K", "--werror"]
    command = [str(ROOT / "scripts/wine-run"), str(tool), *args] if windows else [str(tool), *args]
    env = dict(os.environ, LANG="ja_JP.UTF-8")
    return subprocess.run(command, capture_output=True, env=env, timeout=300)


def main():
    with tempfile.TemporaryDirectory() as work_name:
        work = pathlib.Path(work_name)
        files = work / "files"
        files.mkdir()
        originals = make_files(files)
        done = build(NATIVE, str(files / "SETUP.INI"), str(files), str(work / "set"))
        check("the native build", done.returncode == 0, (done.stdout + done.stderr).decode())
        if done.returncode != 0:
            return
        disks = sorted(p.name for p in (work / "set").iterdir() if p.is_dir())
        check("more than one disk", len(disks) >= 2, str(disks))

        sums = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=work / "set",
                              capture_output=True, text=True)
        check("sha256sum -c SHA256SUMS", sums.returncode == 0, sums.stdout + sums.stderr)
        # Each disk checks alone, every other file of it listed.
        for disk in disks:
            folder = work / "set" / disk
            sums = subprocess.run(["sha256sum", "-c", "SHA256.SUM"], cwd=folder,
                                  capture_output=True, text=True,
                                  env=dict(os.environ, LC_ALL="C.UTF-8"))
            listed = sorted(line.rsplit(": ", 1)[0] for line in sums.stdout.splitlines())
            others = sorted(p.name for p in folder.iterdir() if p.name != "SHA256.SUM")
            check(f"sha256sum -c {disk}/SHA256.SUM", sums.returncode == 0 and listed == others,
                  f"{sums.stdout}{sums.stderr}listed {listed}, on the disk {others}")

        for packed in sorted((work / "set").glob("DISK*/*_")):
            original = {"EMPTY.DA_": "EMPTY.DAT", "ONE.DA_": "ONE.DAT", "TWO.DA_": "TWO.DAT",
                        "VIEWER.EX_": "VIEWER.EXE", "NOISE.BI_": "NOISE.BIN"}[packed.name]
            expanded = subprocess.run(["msexpand"], input=packed.read_bytes(), capture_output=True)
            check(f"msexpand {packed.parent.name}/{packed.name}",
                  expanded.returncode == 0 and expanded.stdout == originals[original],
                  f"{len(expanded.stdout)} bytes, not {len(originals[original])}")

        # The run asks for the next disk before each marked entry, and finds each source there.
        script = (work / "set/DISK1/SETUP.INI").read_bytes().decode("cp932")
        disk = 1
        for line in script.split("\r\n"):
            if not re.match(r"File\d+=", line):
                continue
            value = line.split("=", 1)[1]
            if value.startswith("(Dch)"):
                disk += 1
            name = value.removeprefix("(Dch)").split("|")[0].rsplit("\\", 1)[1]
            check(f"{name} on disk {disk}", (work / f"set/DISK{disk}" / name).is_file())

        again = build(NATIVE, str(files / "SETUP.INI"), str(files), str(work / "again"))
        check("a second build", again.returncode == 0, again.stderr.decode())
        difference = same_trees(work / "set", work / "again")
        check("the same bytes from the same inputs", not difference, difference)

        if not WINDOWS.is_file():
            check(f"{WINDOWS} is built", False)
            return
        wine = build(WINDOWS, windows_path(files / "SETUP.INI"), windows_path(files),
                     windows_path(work / "wine"), windows=True)
        check("the Windows build under Wine", wine.returncode == 0,
              (wine.stdout + wine.stderr).decode(errors="replace"))
        if wine.returncode == 0:
            difference = same_trees(work / "set", work / "wine")
            check("the Windows build gives the native build's bytes", not difference, difference)


if __name__ == "__main__":
    main()
    finish()
