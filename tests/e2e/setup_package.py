"""Builds setup disks for the installer's end-to-end test: a script SETUP.INI (Shift-JIS, CR LF)
and the source files beside it, and says what an install of them must leave in the target
folder.

`build_package` makes the full package: nested folders, plain files (one with a Japanese name,
one renamed, one empty), compressed files (one that takes its name from the name recorded in it,
one renamed), a component that registers itself, a readme, an opening message and a second disk.
`build_reinstall_package` makes a small one for the overwrite rule and for an abort part-way:
two files that the target folder already holds, then a row of files copied slowly.

Usage: python3 tests/e2e/setup_package.py FOLDER [COMPONENT_DLL]
(makes FOLDER/DISK1 and FOLDER/DISK2)."""

import random
import struct
import sys
from dataclasses import dataclass, field
from pathlib import Path

SETUP_TITLE = "Melodan E2E セットアップ"
TARGET_NAME = "MelodanE2E"           # under the Program Files folder
REINSTALL_TITLE = "Melodan E2E 再セットアップ"
REINSTALL_TARGET_NAME = "MelodanE2E-2"
SZDD_MAGIC = b"SZDD\x88\xf0\x27\x33"


def szdd(data: bytes, recorded: str = "") -> bytes:
    """Compresses `data` in the SZDD format with literals only: each flag byte 0xFF announces
    eight plain bytes, which every LZ expander reads. `recorded` is the last character of the
    original name (the compressed name ends in '_' in its place); empty records none."""
    header = SZDD_MAGIC + b"A" + (recorded.encode("ascii") or b"\0") + struct.pack("<I", len(data))
    body = bytearray()
    for i in range(0, len(data), 8):
        body += b"\xff" + data[i:i + 8]
    return header + bytes(body)


def write_script(path: Path, sections):
    """Writes a settings file the way a package maker's editor would: Shift-JIS, CR LF."""
    lines = []
    for name, keys in sections:
        lines.append(f"[{name}]")
        lines += [f"{key}={value}" for key, value in keys]
        lines.append("")
    path.write_bytes("\r\n".join(lines).encode("cp932"))


@dataclass
class Package:
    disk1: Path
    disk2: Path
    target_name: str                                     # folder under Program Files
    files: list = field(default_factory=list)            # [CopyFile] values in order
    folders: list = field(default_factory=list)          # [MakeFolder] values in order
    sections: list = field(default_factory=list)         # the other sections of the script
    expected: dict = field(default_factory=dict)         # path in the target -> bytes
    expected_folders: set = field(default_factory=set)   # folders in the target, "/"-joined
    disk2_files: list = field(default_factory=list)      # names that lie on the second disk
    component: str = ""                                  # target path of the component

    def source(self, name: str, data: bytes, disk: int = 1):
        (self.disk1 if disk == 1 else self.disk2).joinpath(name).write_bytes(data)
        if disk == 2:
            self.disk2_files.append(name)

    def install(self, value: str, target_path: str, data: bytes):
        self.files.append(value)
        self.expected[target_path] = data

    def write(self):
        sections = list(self.sections)
        sections.append(("MakeFolder", [(f"Folder{n}", v) for n, v in enumerate(self.folders, 1)]))
        sections.append(("CopyFile", [(f"File{n}", v) for n, v in enumerate(self.files, 1)]))
        write_script(self.disk1 / "SETUP.INI", sections)


def rand_bytes(seed: int, size: int) -> bytes:
    return random.Random(seed).randbytes(size)


def opening(p: Package, speed: int):
    p.sections += [
        ("Title", [("Setup", SETUP_TITLE)]),
        ("Extend", [("SetupSpeed", str(speed))]),
        ("DefaultFolder", [("Folder", f"(Prg)\\{p.target_name}")]),
        ("TopMessage", [("Message1", "Melodan（メロダン）をインストールします．"),
                        ("Message2", "終わるまでお待ちください．")]),
    ]


def readme(p: Package):
    text = ("Melodan をお使いいただきありがとうございます．\r\n"
            "このテキストはセットアップ開始前に表示されます．\r\n"
            "「セットアップ続行」で次へ進みます．\r\n")
    p.source("README.TXT", text.encode("cp932"))
    p.sections.append(("Readme", [("File", "README.TXT"), ("Title", "お読みください")]))


def nested_folders(p: Package):
    # Only the last level of each is made: parents come first.
    for path in ("DATA", "DATA\\SOUNDS", "DATA\\SOUNDS\\PIANO", "データ", "EMPTY", "BIN"):
        p.folders.append(f"(App)\\{path}")
        p.expected_folders.add(path.replace("\\", "/"))


def plain_files(p: Package):
    cases = [  # source name, destination in the script, installed path, content
        ("MELODAN.TXT", "(App)\\MELODAN.TXT", "MELODAN.TXT",
         "Melodan 1.0\r\nオンスクリーン鍵盤\r\n".encode("cp932")),
        ("KEYS.DAT", "(App)\\DATA\\KEYS.DAT", "DATA/KEYS.DAT", rand_bytes(1, 5000)),
        ("GRAND.WAV", "(App)DATA\\SOUNDS\\PIANO\\GRAND.WAV", "DATA/SOUNDS/PIANO/GRAND.WAV",
         rand_bytes(2, 70001)),
        ("楽譜.TXT", "(App)\\データ\\楽譜.TXT", "データ/楽譜.TXT", "ドレミファソラシド\r\n".encode("cp932")),
        ("ZERO.DAT", "(App)\\DATA\\ZERO.DAT", "DATA/ZERO.DAT", b""),
        ("ORIGINAL.TXT", "(App)\\DATA\\ORIGINAL.TXT|RENAMED.TXT", "DATA/RENAMED.TXT",
         b"installed under another name\r\n"),
    ]
    for source, value, installed, data in cases:
        p.source(source, data)
        p.install(value, installed, data)


def compressed_files(p: Package):
    # The name recorded in the file decides the installed name, in upper case.
    chords = ("C E G\r\nF A C\r\nG B D\r\n" * 40).encode("ascii")
    p.source("chords.da_", szdd(chords, "t"))
    p.install("(App)\\DATA\\chords.da_", "DATA/CHORDS.DAT", chords)
    scale = rand_bytes(3, 3001)  # not a multiple of eight: the last group is short
    p.source("SCALE.BI_", szdd(scale, "N"))
    p.install("(App)\\DATA\\SOUNDS\\SCALE.BI_|SCALE.BIN", "DATA/SOUNDS/SCALE.BIN", scale)


def component(p: Package, dll: Path):
    p.source("test_component.dll", dll.read_bytes())
    p.install("(App)\\BIN\\test_component.dll,/R", "BIN/test_component.dll", dll.read_bytes())
    p.component = "BIN/test_component.dll"


def second_disk(p: Package):
    # The first file of the second disk carries the change; the others follow it.
    first = "Disk 2 of the Melodan package\r\n".encode("ascii")
    p.source("DISK2.TXT", first, disk=2)
    p.install("(Dch)(App)\\DISK2.TXT", "DISK2.TXT", first)
    upright = rand_bytes(4, 20000)
    p.source("UPRIGHT.WA_", szdd(upright, "V"), disk=2)
    p.install("(App)\\DATA\\SOUNDS\\PIANO\\UPRIGHT.WA_|UPRIGHT.WAV",
              "DATA/SOUNDS/PIANO/UPRIGHT.WAV", upright)
    tail = b"last file of the package\r\n"
    p.source("LAST.TXT", tail, disk=2)
    p.install("(App)\\LAST.TXT", "LAST.TXT", tail)


def new_package(folder: Path, target_name: str) -> Package:
    disk1, disk2 = folder / "DISK1", folder / "DISK2"
    disk1.mkdir(parents=True, exist_ok=True)
    disk2.mkdir(parents=True, exist_ok=True)
    return Package(disk1, disk2, target_name)


UNSETUP_TITLE = "Melodan E2E 削除"
ENTRY_NAME = "Melodan E2E テスト"
PROGRAM_ID = "MELODANE2E"
VERSION = "1.2.3"
PUBLISHER = "Melodan E2E 出版"
EXTENSION = "mde2e"
REGISTRY_KEY = "SOFTWARE\\MelodanE2E"
SHORTCUTS = [  # the link's place and name as the script writes it
    ("(Dsk)", "Melodan E2E"),
    ("(Sta)", "Melodan E2E\\Melodan E2E"),
]


def system_side(p: Package):
    """What the install leaves outside its folder: links, registry values, an association, and
    what the uninstall is to remove and give back."""
    # One [Title] section: a second one of the same name would never be read.
    title = next(keys for name, keys in p.sections if name == "Title")
    title += [("UnSetup", UNSETUP_TITLE), ("UnSetupKey", ENTRY_NAME)]
    p.sections += [
        ("ProgramID", [("ID", PROGRAM_ID), ("Version", VERSION), ("Publisher", PUBLISHER)]),
        ("ShortCut", [item for n, (place, name) in enumerate(SHORTCUTS, 1)
                      for item in ((f"Make{n}", "(App)MELODAN.TXT"), (f"Name{n}", place + name))]),
        ("Registry", [("Key1", f"(Cuser){REGISTRY_KEY}"), ("Name1", "Path"), ("Value1", "(Str)(App)"),
                      ("Key2", f"(Cuser){REGISTRY_KEY}\\Settings"), ("Name2", "Count"),
                      ("Value2", "(Dwd)$10")]),
        ("Relate", [("Name1", f"{EXTENSION},Melodan E2E Record"), ("File1", "(App)MELODAN.TXT")]),
        ("DeleteRegistry", [("Key1", f"(Cuser){REGISTRY_KEY}")]),
    ]


def build_package(folder: Path, component_dll: Path) -> Package:
    """The full package: DISK1 holds the script, SETUP's place and the first disk's files,
    DISK2 the files that only a disk change brings."""
    p = new_package(folder, TARGET_NAME)
    opening(p, speed=1)
    readme(p)
    nested_folders(p)
    plain_files(p)
    compressed_files(p)
    component(p, component_dll)
    second_disk(p)
    system_side(p)
    p.write()
    return p


def build_reinstall_package(folder: Path, fillers: int = 20, speed: int = 250) -> Package:
    """Two files that the target already holds (KEEP.TXT and OLD.TXT, the test dates them),
    then `fillers` files FILL01.DAT … copied `speed` ms apart: time to abort between them."""
    p = new_package(folder, REINSTALL_TARGET_NAME)
    p.sections += [
        ("Title", [("Setup", REINSTALL_TITLE)]),
        ("Extend", [("SetupSpeed", str(speed))]),
        ("DefaultFolder", [("Folder", f"(Prg)\\{p.target_name}")]),
    ]
    for name in ("KEEP.TXT", "OLD.TXT"):
        data = f"{name} from the package\r\n".encode("ascii")
        p.source(name, data)
        p.install(f"(App)\\{name}", name, data)
    for n in range(1, fillers + 1):
        data = rand_bytes(100 + n, 1000 + n)
        p.source(f"FILL{n:02}.DAT", data)
        p.install(f"(App)\\FILL{n:02}.DAT", f"FILL{n:02}.DAT", data)
    p.write()
    return p


if __name__ == "__main__":
    root = Path(__file__).resolve().parents[2]
    dll = Path(sys.argv[2]) if len(sys.argv) > 2 else root / "build/win64/wine-tests/test_component.dll"
    package = build_package(Path(sys.argv[1]), dll)
    print(f"{package.disk1}: {len(package.files)} files, {len(package.folders)} folders")
