#!/usr/bin/env python3
"""Sizes of SETUP.EXE and Melodan.exe, both widths: as shipped (stripped), and as linked, with
the debugging information that now stays in PROGRAM.debug beside each (the stripped program less
its .gnu_debuglink, plus the debugging sections and the symbol table the debug file holds, each
section rounded to the file alignment as the linker wrote it; within a few hundred bytes of the
unstripped link); then the ten largest libraries and objects in SETUP.EXE, from the linker's
map (tools/size/size_map.py).

Build first: cmake --build --preset win64 and --preset win32 (--target SETUP Melodan is enough).
Usage: python3 tests/figures/size_figures.py [BUILD-ROOT]"""
import pathlib
import struct
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "size"))
import size_map  # noqa: E402

BUILD = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
WIDTHS = {"win64": "x86_64-w64-mingw32", "win32": "i686-w64-mingw32"}
PROGRAMS = ("setup/SETUP.EXE", "keyboard/Melodan.exe")
FILE_ALIGNMENT = 0x200
DEBUG_PREFIXES = (".debug", ".zdebug", ".stab")


def sections(objdump, path):
    """(name, size) of each section objdump -h lists."""
    out = subprocess.run([objdump, "-h", str(path)], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[0].isdigit():
            yield fields[1], int(fields[2], 16)


def aligned(size):
    return (size + FILE_ALIGNMENT - 1) // FILE_ALIGNMENT * FILE_ALIGNMENT


def symbol_table_bytes(path):
    """The COFF symbol table and its string table, as the debug file keeps them."""
    data = path.read_bytes()
    coff = struct.unpack_from("<I", data, 0x3C)[0] + 4
    pointer, count = struct.unpack_from("<II", data, coff + 8)
    if not pointer or not count:
        return 0
    strings = pointer + 18 * count
    return 18 * count + struct.unpack_from("<I", data, strings)[0]


def as_linked(objdump, exe, debug):
    link = sum(aligned(size) for name, size in sections(objdump, exe) if name == ".gnu_debuglink")
    kept = sum(aligned(size) for name, size in sections(objdump, debug)
               if name.startswith(DEBUG_PREFIXES))
    return exe.stat().st_size - link + kept + symbol_table_bytes(debug)


def main():
    print(f"{'program':<24} {'as linked':>10} {'shipped':>10} {'debug file':>11}")
    for width, prefix in WIDTHS.items():
        for program in PROGRAMS:
            exe = BUILD / width / program
            debug = exe.with_name(exe.name + ".debug")
            if not exe.is_file() or not debug.is_file():
                print(f"{width}/{exe.name:<18} not built")
                continue
            linked = as_linked(f"{prefix}-objdump", exe, debug)
            print(f"{width}/{exe.name:<18} {linked:>10} {exe.stat().st_size:>10} "
                  f"{debug.stat().st_size:>11}")
    for width in WIDTHS:
        map_path = BUILD / width / "setup" / "SETUP.EXE.map"
        if not map_path.is_file():
            continue
        by_archive, by_object, by_section, debug = size_map.summarise(map_path)
        total = sum(by_section.values())
        print(f"\nSETUP.EXE {width}: {total} bytes in the image's sections, "
              f"{debug} in the debugging sections left in SETUP.EXE.debug")
        print("  largest libraries:")
        for name, size in size_map.top(by_archive, 10):
            print(f"    {size:>8}  {100 * size / total:5.1f} %  {name}")
        print("  largest objects:")
        for name, size in size_map.top(by_object, 10):
            print(f"    {size:>8}  {100 * size / total:5.1f} %  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
