#!/usr/bin/env python3
"""Where the bytes of a linked program go, read from the GNU linker's map (-Wl,-Map=FILE).

Every input section the linker placed is summed by the object it came from and by the archive
that object was taken from, over the sections that end up in the program's image (code, data,
unwind tables, imports); debugging sections are counted apart, since the shipped programs are
stripped of them.

    python3 tools/size/size_map.py build/win64/setup/SETUP.EXE.map [--top N] [--objects]
"""
import argparse
import collections
import os
import re
import sys

# An input section line: " .text$name  0xADDRESS  0xSIZE  file", the file sometimes on the line
# after a long section name.
_INPUT = re.compile(r"^ (\S+)(?:\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)\s+(.+))?$")
_ADDRESS_SIZE_FILE = re.compile(r"^\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)\s+(.+)$")
_OUTPUT = re.compile(r"^(\.\S+)")
_MEMBER = re.compile(r"^(.*\.a)\((.*)\)$")


def is_debug(section):
    return section.startswith((".debug", ".zdebug", ".stab"))


def contributions(lines):
    """Yields (output section, input section, size, file) for each placed input section."""
    started = False
    output = None
    pending = None
    for line in lines:
        line = line.rstrip("\n")
        if not started:
            started = line.startswith("Linker script and memory map")
            continue
        out = _OUTPUT.match(line)
        if out:
            output = out.group(1)
            pending = None
            continue
        if pending is not None:
            wrapped = _ADDRESS_SIZE_FILE.match(line)
            pending_section, pending = pending, None
            if wrapped:
                size = int(wrapped.group(2), 16)
                if size:
                    yield output, pending_section, size, wrapped.group(3).strip()
                continue
        m = _INPUT.match(line)
        if not m or output is None or m.group(1).startswith("*"):
            continue
        if m.group(2) is None:
            pending = m.group(1)
            continue
        size = int(m.group(3), 16)
        if size:
            yield output, m.group(1), size, m.group(4).strip()


def owner(path):
    """(archive, object): the library an object came from, or the object itself."""
    member = _MEMBER.match(path)
    if member:
        return os.path.basename(member.group(1)), member.group(2)
    return os.path.basename(path), os.path.basename(path)


def summarise(map_path):
    by_archive = collections.Counter()
    by_object = collections.Counter()
    by_section = collections.Counter()
    debug = 0
    with open(map_path, encoding="utf-8", errors="replace") as f:
        for output, _section, size, path in contributions(f):
            if is_debug(output):
                debug += size
                continue
            archive, obj = owner(path)
            by_archive[archive] += size
            by_object[f"{archive}({obj})" if archive != obj else obj] += size
            by_section[output] += size
    return by_archive, by_object, by_section, debug


def top(counter, n):
    return counter.most_common(n)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("map", help="the linker's map file")
    parser.add_argument("--top", type=int, default=15, help="how many rows per table")
    parser.add_argument("--objects", action="store_true", help="also the largest objects")
    args = parser.parse_args(argv)
    by_archive, by_object, by_section, debug = summarise(args.map)
    total = sum(by_section.values())
    print(f"{args.map}: {total} bytes in the image's sections, {debug} in debugging sections")
    print("\nby output section:")
    for name, size in top(by_section, args.top):
        print(f"  {size:>9}  {name}")
    print("\nby library:")
    for name, size in top(by_archive, args.top):
        print(f"  {size:>9}  {100 * size / total:5.1f} %  {name}")
    if args.objects:
        print("\nby object:")
        for name, size in top(by_object, args.top):
            print(f"  {size:>9}  {100 * size / total:5.1f} %  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
