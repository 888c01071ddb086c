"""What the disk-set tests share: the native KaedeDisk they run and their tally of checks."""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
NATIVE = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
    ROOT / "build/native/tools/setup_disk/KaedeDisk"
failures = []
passed = []


def check(what, ok, detail=""):
    passed.append(what)
    if not ok:
        failures.append(what)
        print(f"FAIL {what}" + (f"\n  {detail}" if detail else ""))


def finish():
    """Prints the tally and ends the test with its status."""
    print(f"{len(passed) - len(failures)} checks passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
