#!/usr/bin/env python3
"""The shipped programs as they leave the build, both widths (SETUP.EXE, Melodan.exe,
MelodanConvert.exe, KaedeDisk.exe):
- no debugging sections and no symbol table in the program (objdump -h, -t of the toolchain);
- a .gnu_debuglink naming PROGRAM.debug beside it, whose CRC32 is the one the link holds (a
  debug file of another build would have gdb read wrong lines and names), and that debug file
  holds the debugging sections;
- SETUP.EXE at most 512 KiB in both widths, the runtime linked in, which leaves more than half
  of a 1.44 MB diskette to the package.
Usage: python3 tests/interop/test_release_sizes.py [BUILD-ROOT]
Prints each failed check and exits 1 when there is one."""
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

from check_tally import check, finish

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
WIDTHS = {"win64": "x86_64-w64-mingw32", "win32": "i686-w64-mingw32"}
PROGRAMS = ("setup/SETUP.EXE", "keyboard/Melodan.exe", "tools/record_convert/MelodanConvert.exe",
            "tools/setup_disk/KaedeDisk.exe")
SETUP_LIMIT = 512 * 1024
DEBUG_PREFIXES = (".debug", ".zdebug", ".stab")


def section_names(objdump, path):
    """The names in objdump -h: each section's line starts with its index."""
    out = subprocess.run([objdump, "-h", str(path)], capture_output=True, text=True,
                         check=True).stdout
    names = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0].isdigit():
            names.append(fields[1])
    return names


def has_symbols(objdump, path):
    out = subprocess.run([objdump, "-t", str(path)], capture_output=True, text=True,
                         check=True).stdout
    return "[" in out  # each COFF symbol's line starts with its index in brackets


def debuglink(objcopy, path):
    """(name, CRC) of the .gnu_debuglink section: the name ends in NUL and is padded to four
    bytes, the CRC32 follows in the target's order (little-endian on both widths). The section's
    data as stored may carry the file alignment's padding after it."""
    with tempfile.TemporaryDirectory() as tmp:
        dumped = pathlib.Path(tmp) / "link"
        copy = pathlib.Path(tmp) / "program"
        run = subprocess.run([objcopy, f"--dump-section=.gnu_debuglink={dumped}", str(path),
                              str(copy)], capture_output=True, text=True)
        if run.returncode != 0 or not dumped.is_file():
            return None, None
        data = dumped.read_bytes()
    end = data.find(b"\0")
    if end <= 0:
        return None, None
    offset = (end + 1 + 3) & ~3
    if len(data) < offset + 4:
        return None, None
    return data[:end].decode("utf-8", "replace"), struct.unpack_from("<I", data, offset)[0]


def main():
    for width, prefix in WIDTHS.items():
        objdump, objcopy = f"{prefix}-objdump", f"{prefix}-objcopy"
        for program in PROGRAMS:
            exe = BUILD / width / program
            name = f"{width}/{program}"
            if not exe.is_file():
                check(f"{name} is built", False)
                continue
            sections = section_names(objdump, exe)
            debug = [s for s in sections if s.startswith(DEBUG_PREFIXES)]
            check(f"{name} holds no debugging sections", not debug, " ".join(debug))
            check(f"{name} holds no symbol table", not has_symbols(objdump, exe))
            link_name, crc = debuglink(objcopy, exe)
            check(f"{name} has a .gnu_debuglink", link_name is not None,
                  " ".join(sections))
            if link_name is None:
                continue
            debug_file = exe.parent / link_name
            check(f"{name}'s debuglink names {exe.name}.debug", link_name == exe.name + ".debug",
                  link_name)
            check(f"{name}'s debug file {link_name} is beside it", debug_file.is_file())
            if not debug_file.is_file():
                continue
            actual = zlib.crc32(debug_file.read_bytes()) & 0xFFFFFFFF
            check(f"{name}'s debug file has the CRC its link holds", actual == crc,
                  f"link {crc:08x}, file {actual:08x}")
            kept = section_names(objdump, debug_file)
            check(f"{name}'s debug file holds the debugging information",
                  ".debug_info" in kept, " ".join(kept))
        setup = BUILD / width / "setup/SETUP.EXE"
        if setup.is_file():
            size = setup.stat().st_size
            check(f"{width}/setup/SETUP.EXE at most {SETUP_LIMIT} bytes", size <= SETUP_LIMIT,
                  f"{size} bytes")
    finish()


if __name__ == "__main__":
    sys.exit(main())
