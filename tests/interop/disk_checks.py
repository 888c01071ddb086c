"""What the disk-set tests share: the native KaedeDisk they run, their tally of checks and the
comparison of two disk sets."""

import filecmp
import pathlib
import sys

from check_tally import check, finish  # noqa: F401  (the disk tests' tally)

ROOT = pathlib.Path(__file__).resolve().parents[2]
NATIVE = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
    ROOT / "build/native/tools/setup_disk/KaedeDisk"


def same_trees(first: pathlib.Path, second: pathlib.Path) -> str:
    """What differs between two folders, or ''."""
    compared = filecmp.dircmp(first, second)
    if compared.left_only or compared.right_only or compared.funny_files:
        return f"only in one: {compared.left_only} {compared.right_only}"
    for name in compared.common_files:
        if (first / name).read_bytes() != (second / name).read_bytes():
            return f"{name} differs"
    for name in compared.common_dirs:
        difference = same_trees(first / name, second / name)
        if difference:
            return f"{name}/{difference}"
    return ""
