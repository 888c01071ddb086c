"""Makes Melodan's setup disk: SETUP.EXE beside its script SETUP.INI and the files the script
names, in one folder that can be copied to a disk or started from where it is.

  SETUP.EXE           the installer, as built
  SETUP.INI           keyboard/resources/setup/SETUP.INI in Shift-JIS with CR LF, comments dropped
  README.TXT          the readme the dialog shows first (Shift-JIS, CR LF)
  MELODAN.EX_         Melodan.exe compressed by mscompress (SZDD)
  melodan_README.htm  the help document the "?" button opens

The same inputs give the same bytes: nothing of the time or the machine goes into the files.
The folder is emptied first, so a file dropped from the script does not linger on the disk.

Usage: python3 tools/melodan_disk/make_disk.py [--setup EXE] [--melodan EXE] [--out FOLDER]"""

import argparse
import configparser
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
COMPRESSED_NAME = "MELODAN.EX_"
VALUE_LIMIT = 254  # the installer cuts longer values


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
    """The template without its comment lines, each value checked against the length limit."""
    kept = [line for line in template.replace("\r\n", "\n").split("\n")
            if not line.lstrip().startswith(";")]
    while kept and not kept[0].strip():
        kept.pop(0)
    while kept and not kept[-1].strip():
        kept.pop()
    data = windows_text("\n".join(kept) + "\n", "SETUP.INI")
    for line in data.split(b"\r\n"):
        key, sep, value = line.partition(b"=")
        if sep and len(value) > VALUE_LIMIT:
            raise DiskError(f"SETUP.INI: the value of {key.decode('cp932')} is "
                            f"{len(value)} bytes; the installer reads {VALUE_LIMIT}")
    return data


def compress(program: Path) -> bytes:
    """Melodan.exe in SZDD, by Debian's mscompress (it writes NAME_ beside its input)."""
    if not shutil.which("mscompress"):
        raise DiskError("mscompress is missing: sh scripts/install-deps.sh")
    with tempfile.TemporaryDirectory() as work:
        copy = Path(work) / "Melodan.exe"
        shutil.copyfile(program, copy)
        subprocess.run(["mscompress", str(copy)], check=True, capture_output=True)
        return (Path(work) / "Melodan.exe_").read_bytes()


def copy_sources(script: bytes):
    """The source file names of the script's [CopyFile] entries (the part of each path after its
    last backslash, before an installed name and options), as the installer looks for them."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read_string(script.decode("cp932"))
    names = []
    if parser.has_section("CopyFile"):
        for value in parser["CopyFile"].values():
            path = value.split(",", 1)[0].removeprefix("(Dch)").split("|", 1)[0]
            names.append(path.replace(":", "\\").rsplit("\\", 1)[-1])
    readme = parser.get("Readme", "File", fallback="")
    return names, readme


def make_disk(out: Path, setup_exe: Path, melodan_exe: Path,
              template: Path = SCRIPT_TEMPLATE, readme: Path = README_TEXT,
              help_document: Path = HELP_DOCUMENT) -> Path:
    for needed in (setup_exe, melodan_exe, template, readme, help_document):
        if not needed.is_file():
            raise DiskError(f"missing {needed}")
    script = script_bytes(template.read_text(encoding="utf-8"))
    files = {
        "SETUP.EXE": setup_exe.read_bytes(),
        "SETUP.INI": script,
        "README.TXT": windows_text(readme.read_text(encoding="utf-8"), "README.TXT"),
        COMPRESSED_NAME: compress(melodan_exe),
        "melodan_README.htm": help_document.read_bytes(),
    }
    sources, readme_name = copy_sources(script)
    on_disk = {name.upper() for name in files}
    missing = [n for n in sources + [readme_name] if n and n.upper() not in on_disk]
    if missing:
        raise DiskError(f"SETUP.INI names files that are not on the disk: {missing}")

    if out.exists():
        # Only a disk folder made here is emptied, never a folder that happens to be named.
        if any(out.iterdir()) and not (out / "SETUP.INI").exists():
            raise DiskError(f"{out} holds something else than a setup disk")
        for entry in out.iterdir():
            if entry.is_dir():
                shutil.rmtree(entry)
            else:
                entry.unlink()
    out.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (out / name).write_bytes(data)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description="Makes Melodan's setup disk.")
    parser.add_argument("--setup", type=Path, default=ROOT / "build/win64/setup/SETUP.EXE")
    parser.add_argument("--melodan", type=Path, default=ROOT / "build/win64/keyboard/Melodan.exe")
    parser.add_argument("--out", type=Path, default=ROOT / "build/melodan-disk")
    args = parser.parse_args(argv)
    try:
        out = make_disk(args.out, args.setup, args.melodan)
    except DiskError as e:
        print(f"make_disk: {e}", file=sys.stderr)
        return 1
    print(f"Melodan's setup disk is in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
