"""The tally of checks that the interop tests keep: each failed check is printed as it happens,
and the test ends with the count and its status."""

import sys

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
