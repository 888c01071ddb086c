"""The width of the Windows programs an end-to-end test drives: E2E_WIDTH=win64 (the default) or
win32, the name of the build folder. A 32-bit program on 64-bit Windows, as under Wine here, sees
the registry's 32-bit view (HKLM\\Software\\WOW6432Node) and SysWOW64 as its system folder; the
tests read back what it made where it made it. SETUP's Program Files folder is the Windows
folder's parent + "\\Program Files" in both widths (not the system's "Program Files (x86)"). Each width's tests run in Wine prefixes of their own, so that what one width leaves can never
make the other pass."""

import os
import shutil
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WIDTH = os.environ.get("E2E_WIDTH", "win64")
if WIDTH not in ("win64", "win32"):
    raise SystemExit(f"E2E_WIDTH={WIDTH}: win64 or win32")
IS_32 = WIDTH == "win32"
BITS = 32 if IS_32 else 64
BUILD = ROOT / "build" / WIDTH
# wine64 starts 32-bit programs too, through wine32's loader.
WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"

# What the program sees, below drive C: of the prefix and in its own Windows paths.
PROGRAM_FILES = "Program Files"
SYSTEM_FOLDER = "syswow64" if IS_32 else "system32"
# The uninstaller copy of this width in the Windows folder.
UNINSTALLER = "UNKAEDE.EXE" if IS_32 else "UNKAED64.EXE"
# Given to a `reg` command on a key below HKLM\Software, so that it reads and writes the
# program's own view. Only that branch is kept apart by width: HKEY_CURRENT_USER's and the file
# associations of HKEY_CLASSES_ROOT are one for both (and Wine's reg.exe would look for the
# latter in a 32-bit view of their own).
REG_VIEW = "/reg:32" if IS_32 else "/reg:64"
SPLIT_BY_WIDTH = ("HKLM\\SOFTWARE", "HKEY_LOCAL_MACHINE\\SOFTWARE")
# Added to the names of prefixes and output folders; empty for the 64-bit build.
SUFFIX = "-win32" if IS_32 else ""


def reg(*args) -> list:
    """A `reg` command's arguments in this width's view."""
    split = any(str(a).upper().startswith(SPLIT_BY_WIDTH) for a in args)
    return ["reg", *args, *([REG_VIEW] if split else [])]


def program_files(name: str = "") -> str:
    """A folder below the Program Files folder as the program names it."""
    return f"C:\\{PROGRAM_FILES}" + (f"\\{name}" if name else "")


def uninstaller() -> str:
    return f"C:\\windows\\{UNINSTALLER}"
