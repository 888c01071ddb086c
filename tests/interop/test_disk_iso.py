#!/usr/bin/env python3
"""KaedeDisk build --iso: the published disk set as one CD image, read back by xorriso.

- a set of several disks with a Japanese file name, built with --iso into an image whose name
  holds blanks, quotes and "$" (no shell sees it): xorriso extracts every file of the set byte for
  byte, and with the Rock Ridge names set aside the Joliet names are the set's own;
- without xorriso on PATH: exit status 1, the set published, no image and no temporary file;
- xorriso failing after it wrote part of its output: exit status 1, the earlier image as it
  was, no temporary file;
- an image inside the output folder: wrong use (exit status 2).
Usage: python3 tests/interop/test_disk_iso.py [NATIVE-KaedeDisk]
Prints each failed check and exits 1 when there is one.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "interop"))
from disk_checks import NATIVE, check, finish, same_trees  # noqa: E402


def make_files(folder: pathlib.Path):
    folder.mkdir()
    originals = {
        "SETUP.EXE": b"MZ stand-in for the setup program",
        "VIEWER.EXE": os.urandom(90_000),
        "DATA.BIN": os.urandom(90_000),
        "日本語.TXT": "日本語のファイル\r\n".encode("cp932"),
    }
    for name, data in originals.items():
        (folder / name).write_bytes(data)
    script = ("[ProgramID]\r\nID=ISO\r\n[CopyFile]\r\nFile1=(App)\\VIEWER.EX_\r\n"
              "File2=(App)\\DATA.BIN\r\nFile3=(App)\\日本語.TXT\r\n")
    (folder / "SETUP.INI").write_bytes(script.encode("cp932"))


def build(files, out, image, path=None):
    env = dict(os.environ, LANG="C.UTF-8")
    if path is not None:
        env["PATH"] = path
    return subprocess.run([str(NATIVE), "build", str(files / "SETUP.INI"), "--files", str(files),
                           "--out", str(out), "--disk-size", "120K", "--iso", str(image)],
                          capture_output=True, env=env, timeout=300)


def extract(image: pathlib.Path, folder: pathlib.Path, *reading):
    return subprocess.run(["xorriso", "-osirrox", "on", *reading, "-indev", str(image),
                           "-extract", "/", str(folder)], capture_output=True, timeout=300)


def leftovers(folder: pathlib.Path):
    return sorted(p.name for p in folder.iterdir() if p.name.endswith(".partial"))


def main():
    if shutil.which("xorriso") is None:
        check("xorriso is installed (scripts/install-deps.sh)", False)
        return
    with tempfile.TemporaryDirectory() as work_name:
        work = pathlib.Path(work_name)
        files = work / "files"
        make_files(files)

        image = work / "set $HOME 'one' \"two\".iso"
        done = build(files, work / "set", image)
        output = (done.stdout + done.stderr).decode(errors="replace")
        check("a build with --iso", done.returncode == 0 and image.is_file(), output)
        if done.returncode != 0:
            return
        disks = sorted(p.name for p in (work / "set").iterdir() if p.is_dir())
        check("more than one disk", len(disks) >= 2, str(disks))
        for reading, name in (((), "rock-ridge"), (("-read_fs", "norock"), "joliet")):
            read = extract(image, work / name, *reading)
            check(f"xorriso extracts the image ({name})", read.returncode == 0,
                  read.stderr.decode(errors="replace"))
            difference = same_trees(work / "set", work / name)
            check(f"the image holds the set byte for byte ({name} names)", not difference,
                  difference)
        check("no temporary file left", not leftovers(work), str(leftovers(work)))

        # No xorriso: the set is there, the image is not.
        empty = work / "empty-path"
        empty.mkdir()
        missing = work / "missing.iso"
        done = build(files, work / "set2", missing, path=str(empty))
        errors = done.stderr.decode(errors="replace")
        check("without xorriso: exit status 1", done.returncode == 1, errors)
        check("without xorriso: says so", "xorriso is not installed" in errors, errors)
        check("without xorriso: the set is published", (work / "set2/DISK1/SETUP.INI").is_file())
        check("without xorriso: no image", not missing.exists() and not leftovers(work),
              str(leftovers(work)))

        # xorriso fails half-way: the earlier image stays as it was.
        fake = work / "fake-bin"
        fake.mkdir()
        (fake / "xorriso").write_text(
            "#!/bin/sh\n"
            "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && printf half > \"$2\"; shift; done\n"
            "echo 'xorriso : FAILURE : no space left' >&2\nexit 5\n")
        (fake / "xorriso").chmod(0o755)
        earlier = image.read_bytes()
        done = build(files, work / "set", image, path=f"{fake}:{os.environ['PATH']}")
        errors = done.stderr.decode(errors="replace")
        check("a failing xorriso: exit status 1", done.returncode == 1, errors)
        check("a failing xorriso: its reason", "exit status 5" in errors and
              "no space left" in errors, errors)
        check("a failing xorriso: the earlier image as it was", image.read_bytes() == earlier)
        check("a failing xorriso: no temporary file", not leftovers(work), str(leftovers(work)))

        done = build(files, work / "set", work / "set/inside.iso")
        check("an image inside the output folder is wrong use", done.returncode == 2,
              done.stderr.decode(errors="replace"))


if __name__ == "__main__":
    main()
    finish()
