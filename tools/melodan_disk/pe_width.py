"""The width of a Windows program file, read from its PE header: 32 (i386) or 64 (x86-64).

Melodan's setup disk carries the 32-bit programs, which run on 32-bit and 64-bit Windows alike;
`python3 tools/melodan_disk/pe_width.py DISK1` checks that every program on a disk (the
compressed ones expanded by msexpand) is one, and exits 1 naming any that is not."""

import struct
import subprocess
import sys
from pathlib import Path

MACHINES = {0x14C: 32, 0x8664: 64}


def width_of_bytes(data: bytes):
    """32 or 64; None for a file that is no PE program of either."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if offset + 6 > len(data) or data[offset:offset + 4] != b"PE\0\0":
        return None
    return MACHINES.get(struct.unpack_from("<H", data, offset + 4)[0])


def width_of(path: Path):
    return width_of_bytes(Path(path).read_bytes())


def programs_on_disk(disk: Path):
    """{name: width} for every .EXE and .DLL of the disk, compressed ones (.EX_, .DL_) expanded."""
    found = {}
    for path in sorted(Path(disk).iterdir()):
        suffix = path.suffix.upper()
        if suffix in (".EXE", ".DLL"):
            found[path.name] = width_of(path)
        elif suffix in (".EX_", ".DL_"):
            # Through a pipe: given a name, msexpand writes the expanded file beside it.
            expanded = subprocess.run(["msexpand"], input=path.read_bytes(), capture_output=True,
                                      check=True).stdout
            found[path.name] = width_of_bytes(expanded)
    return found


def main(argv):
    if len(argv) != 2:
        print("usage: pe_width.py DISK-FOLDER", file=sys.stderr)
        return 2
    programs = programs_on_disk(Path(argv[1]))
    wrong = {name: bits for name, bits in programs.items() if bits != 32}
    for name, bits in programs.items():
        print(f"  {name}: {bits or 'no'}-bit program")
    if not programs or wrong:
        print(f"pe_width: not 32-bit, so not for 32-bit Windows: {sorted(wrong) or 'no programs'}",
              file=sys.stderr)
        return 1
    print(f"every program on {argv[1]} is 32-bit: it runs on 32-bit and 64-bit Windows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
