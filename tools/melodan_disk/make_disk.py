"""Makes Melodan's setup disk with KaedeDisk, from the script kept in the repository:

  OUT/DISK1/SETUP.EXE            the installer, as built (by default the 32-bit programs of
                                 build/win32, which run on 32-bit and 64-bit Windows alike)
  OUT/DISK1/SETUP.INI            keyboard/resources/setup/SETUP.INI in Shift-JIS with CR LF,
                                 comments dropped
  OUT/DISK1/README.TXT           the readme the dialog shows first (Shift-JIS, CR LF)
  OUT/DISK1/MELODAN.EX_          Melodan.exe, compressed by KaedeDisk (SZDD)
  OUT/DISK1/MCONVERT.EX_         MelodanConvert.exe, the record/MIDI file converter, compressed
  OUT/DISK1/melodan_README.htm   the help document the "?" button opens
  OUT/DISK1/SHA256.SUM           the disk's checksum list, which SETUP checks each source against
  OUT/MANIFEST.TXT, SHA256SUMS   what the disk holds, with sizes and checksums

This script only turns the repository's UTF-8 texts into the Shift-JIS files the installer reads
and gathers the programs in one folder; KaedeDisk compresses, lays out, checks (every warning is
an error here) and publishes the disk, and refuses an output folder that holds anything else.
The same inputs give the same bytes.

Usage: python3 tools/melodan_disk/make_disk.py [--setup EXE] [--melodan EXE] [--convert EXE]
                                               [--kaede-disk PROGRAM] [--out FOLDER]
                                               [--disk-size floppy|cd|BYTES]"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "keyboard" / "resources"
SCRIPT_TEMPLATE = RESOURCES / "setup" / "SETUP.INI"
README_TEXT = RESOURCES / "setup" / "README.TXT"
HELP_DOCUMENT = RESOURCES / "melodan_README.htm"
KAEDE_DISK = ROOT / "build/native/tools/setup_disk/KaedeDisk"


class DiskError(Exception):
    pass


def windows_text(text: str, name: str) -> bytes:
    """Shift-JIS with CR LF, as the installer and Windows' text tools read it; a character that
    Shift-JIS cannot hold is an error here rather than a '?' on the user's screen."""
    lines = text.replace("\r\n", "\n").split("\n")
    try:
        return "\r\n".join(lines).encode("cp932")
    except UnicodeEncodeError as e:
        raise DiskError(f"{name}: {text[e.start:e.end]!r} has no Shift-JIS form") from e


def script_bytes(template: str) -> bytes:
    """The template without its comment lines, in Shift-JIS with CR LF."""
    kept = [line for line in template.replace("\r\n", "\n").split("\n")
            if not line.lstrip().startswith(";")]
    while kept and not kept[0].strip():
        kept.pop(0)
    while kept and not kept[-1].strip():
        kept.pop()
    return windows_text("\n".join(kept) + "\n", "SETUP.INI")


def gather_files(files: Path, melodan_exe: Path, convert_exe: Path,
                 template: Path = SCRIPT_TEMPLATE, readme: Path = README_TEXT,
                 help_document: Path = HELP_DOCUMENT) -> Path:
    """Puts the script and the files it installs, as KaedeDisk build takes them, in `files`;
    returns the script's path."""
    for needed in (melodan_exe, convert_exe, template, readme, help_document):
        if not needed.is_file():
            raise DiskError(f"missing {needed}")
    script = files / "SETUP.INI"
    script.write_bytes(script_bytes(template.read_text(encoding="utf-8")))
    (files / "README.TXT").write_bytes(
        windows_text(readme.read_text(encoding="utf-8"), "README.TXT"))
    for source in (melodan_exe, convert_exe, help_document):
        shutil.copy2(source, files / source.name)
    return script


def make_disk(out: Path, setup_exe: Path, melodan_exe: Path, convert_exe: Path,
              template: Path = SCRIPT_TEMPLATE, readme: Path = README_TEXT,
              help_document: Path = HELP_DOCUMENT, kaede_disk: Path = KAEDE_DISK,
              disk_size: str = "") -> Path:
    """Makes the disk set in `out` and returns the folder of its first disk: one disk, or as
    many of `disk_size` (KaedeDisk's --disk-size: floppy, cd or bytes) as the files take."""
    if not setup_exe.is_file():
        raise DiskError(f"missing {setup_exe}")
    if not kaede_disk.is_file():
        raise DiskError(f"missing {kaede_disk}: cmake --preset native && "
                        "cmake --build --preset native --target KaedeDisk")
    with tempfile.TemporaryDirectory() as work:
        files = Path(work)
        script = gather_files(files, melodan_exe, convert_exe, template, readme, help_document)
        done = subprocess.run(
            [str(kaede_disk), "build", str(script), "--files", str(files),
             "--setup", str(setup_exe), "--out", str(out), "--brief", "--werror"]
            + (["--disk-size", disk_size] if disk_size else []),
            capture_output=True, text=True)
    if done.returncode != 0:
        raise DiskError(f"KaedeDisk refused the disk:\n{done.stdout}{done.stderr}".rstrip())
    return out / "DISK1"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Makes Melodan's setup disk.")
    # The 32-bit programs: they run on 32-bit and 64-bit Windows alike.
    parser.add_argument("--setup", type=Path, default=ROOT / "build/win32/setup/SETUP.EXE")
    parser.add_argument("--melodan", type=Path, default=ROOT / "build/win32/keyboard/Melodan.exe")
    parser.add_argument("--convert", type=Path,
                        default=ROOT / "build/win32/tools/record_convert/MelodanConvert.exe")
    parser.add_argument("--kaede-disk", type=Path, default=KAEDE_DISK)
    parser.add_argument("--out", type=Path, default=ROOT / "build/melodan-disk")
    parser.add_argument("--disk-size", default="",
                        help="disks of this size (floppy, cd or bytes) instead of one")
    args = parser.parse_args(argv)
    try:
        disk = make_disk(args.out.resolve(), args.setup, args.melodan, args.convert,
                         kaede_disk=args.kaede_disk, disk_size=args.disk_size)
    except DiskError as e:
        print(f"make_disk: {e}", file=sys.stderr)
        return 1
    print(f"Melodan's setup disk is in {disk}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
