#!/usr/bin/env python3
"""Keeps docs/script-reference.md true to the program.

- Every ```ini block of the reference is a complete setup script: written as SETUP.INI
  (Shift-JIS, CR LF) into a folder of its own with the files it names (SETUP.EXE, the readme, each
  [CopyFile] source, on the disk its "(Dch)" markers put it; "_" sources SZDD-compressed, with the
  last character of their installed name recorded), it must pass
  `KaedeDisk check --werror --brief`. A failure names the block's line in the reference and
  KaedeDisk's output.
- Each "## " section of the reference holds at least one example.
- Scripts with a known fault fail the same harness, so a check that found nothing is a check
  that ran.
- The texts of the dialog and its boxes (the Japanese string literals of setup/shell/) appear in
  the reference as the program has them.

Usage: python3 tests/interop/test_script_reference.py   (KAEDEDISK=PATH overrides the tool)
Prints each failed check and exits 1 when there is one.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/e2e"))
from setup_package import szdd  # noqa: E402  (the repository's SZDD writer for test disks)
from check_tally import check, finish  # noqa: E402

REFERENCE = ROOT / "docs/script-reference.md"
KAEDE_DISK = pathlib.Path(os.environ.get("KAEDEDISK",
                                         ROOT / "build/native/tools/setup_disk/KaedeDisk"))
MACROS = ("(App)", "(Prg)", "(Win)", "(Sys)", "(Tmp)", "(Boo)", "(Set)")
# The last character a compressed source records when its installed name is not given.
RECORDED = {"EX_": "E", "DL_": "L", "TX_": "T", "DA_": "T", "HL_": "P", "IN_": "I", "OC_": "X"}
# Texts of the program that are not the user's to read.
NOT_SHOWN = ("ゴシック",)



def ini_blocks(text):
    """(line of the opening fence, script text) for each ```ini block."""
    blocks, lines, at = [], text.split("\n"), 0
    while at < len(lines):
        if lines[at].strip() == "```ini":
            start, body = at + 1, []
            at += 1
            while at < len(lines) and lines[at].strip() != "```":
                body.append(lines[at])
                at += 1
            blocks.append((start, "\n".join(body)))
        at += 1
    return blocks


def sections_of(script):
    """{section (lower case): {key (lower case): value}}, first of each as SETUP reads them."""
    sections, current = {}, None
    for line in script.split("\n"):
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1].lower(), {})
        elif current is not None and "=" in line and not line.startswith((";", "#")):
            key, value = line.split("=", 1)
            current.setdefault(key.strip().lower(), value.strip())
    return sections


def source_of(value):
    """(starts the next disk, source name, installed name or '') of a [CopyFile] value."""
    path = value.split(",", 1)[0]
    next_disk = path.startswith("(Dch)")
    if next_disk:
        path = path[len("(Dch)"):]
    path, _, installed = path.partition("|")
    if not re.search(r"[\\:]", path):
        for macro in MACROS:
            if path.startswith(macro):
                path = path[len(macro):]
                break
    return next_disk, re.split(r"[\\:]", path)[-1], installed


def source_bytes(name, installed):
    data = f"{name}: a stand-in for the file the script installs\r\n".encode("ascii")
    if not name.endswith("_"):
        return data
    recorded = installed[-1] if installed and installed.upper() != "AUTO.EXT" else \
        RECORDED.get(name[-3:].upper())
    if recorded is None:
        raise ValueError(f"{name}: which last character does it record? add it to RECORDED")
    return szdd(data, recorded)


def write_disks(script, folder):
    """The script and its files in folder/DISK1, DISK2 …; the disks' folders, disk 1 first."""
    disks = [folder / "DISK1"]
    disks[0].mkdir()
    (disks[0] / "SETUP.INI").write_bytes(script.replace("\n", "\r\n").encode("cp932"))
    (disks[0] / "SETUP.EXE").write_bytes(b"MZ stand-in for the setup program")
    sections = sections_of(script)
    readme = sections.get("readme", {}).get("file")
    if readme:
        (disks[0] / readme).write_bytes("お読みください\r\n".encode("cp932"))
    files = sections.get("copyfile", {})
    for n in range(1, 100):
        value = files.get(f"file{n}")
        if not value:
            continue
        next_disk, name, installed = source_of(value)
        if next_disk:
            disks.append(folder / f"DISK{len(disks) + 1}")
            disks[-1].mkdir()
        (disks[-1] / name).write_bytes(source_bytes(name, installed))
    return disks


def run_check(script):
    """KaedeDisk's exit status and output for the script with its files made beside it."""
    with tempfile.TemporaryDirectory() as tmp:
        disks = write_disks(script, pathlib.Path(tmp))
        sources = [arg for disk in disks for arg in ("--source", str(disk))]
        result = subprocess.run([str(KAEDE_DISK), "check", "--werror", "--brief",
                                 str(disks[0] / "SETUP.INI"), *sources],
                                capture_output=True, timeout=60)
        output = (result.stdout + result.stderr).decode("utf-8", "replace").strip()
        return result.returncode, output.replace(tmp, "")


def check_examples(text):
    blocks = ini_blocks(text)
    check("the reference has examples", len(blocks) >= 15, f"{len(blocks)} ```ini blocks")
    for line, script in blocks:
        try:
            status, output = run_check(script)
        except (UnicodeEncodeError, ValueError) as error:
            check(f"example at docs/script-reference.md:{line}", False, str(error))
            continue
        check(f"example at docs/script-reference.md:{line}", status == 0,
              f"KaedeDisk check exited {status}:\n  " + output.replace("\n", "\n  "))


def check_sections_have_examples(text):
    parts = re.split(r"^## ", text, flags=re.M)[1:]
    for part in parts:
        title = part.split("\n", 1)[0]
        check(f"section '{title}' has an example", "```ini\n" in part)


# Scripts that are wrong in a way the reference warns of: the harness must see them fail.
FAULTY = [
    ("a number beyond its range", "[MakeFolder]\nFolder21=(App)\\DATA\n"),
    ("a place tag in another case",
     "[CopyFile]\nFile1=(App)\\VIEWER.EXE\n[ShortCut]\nMake1=(App)\\VIEWER.EXE\nName1=(dsk)Viewer\n"),
    ("a removal option after /R", "[CopyFile]\nFile1=(App)\\VIEWER.EXE,/R/C\n"),
    ("a link to a file not installed",
     "[CopyFile]\nFile1=(App)\\VIEWER.EXE\n[ShortCut]\nMake1=(App)\\OTHER.EXE\nName1=(Sta)Viewer\n"),
    ("a folder before its parent", "[MakeFolder]\nFolder1=(App)\\A\\B\nFolder2=(App)\\A\n"),
]


def check_faults_are_found():
    for what, script in FAULTY:
        status, output = run_check(script)
        check(f"the harness fails {what}", status != 0, output or "KaedeDisk said nothing")


def program_texts():
    """Each line of the Japanese string literals that the dialog and its boxes show."""
    pieces = []
    for name in ("question_boxes.cpp", "main_dialog.h", "main_dialog.cpp", "start_up.cpp"):
        source = (ROOT / "setup/shell" / name).read_text(encoding="utf-8")
        # Adjacent literals are one string, as the compiler joins them.
        for joined in re.finditer(r'"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*', source):
            text = "".join(re.findall(r'"((?:[^"\\\n]|\\.)*)"', joined.group(0)))
            if not re.search(r"[^\x00-\x7f]", text) or any(n in text for n in NOT_SHOWN):
                continue
            pieces += [piece.strip(" ") for piece in text.split("\\r") if piece.strip(" ")]
    return pieces


def check_texts(text):
    pieces = program_texts()
    check("the program's texts are found", len(pieces) > 50, f"{len(pieces)} texts")
    for piece in pieces:
        check(f"the reference quotes '{piece}'", piece in text)


def main():
    if not KAEDE_DISK.exists():
        print(f"{KAEDE_DISK} is not built (cmake --build --preset native --target KaedeDisk)")
        return 1
    text = REFERENCE.read_text(encoding="utf-8")
    check_examples(text)
    check_sections_have_examples(text)
    check_faults_are_found()
    check_texts(text)
    finish()


if __name__ == "__main__":
    sys.exit(main())
