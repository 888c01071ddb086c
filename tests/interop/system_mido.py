"""Debian's python3-mido, which is installed for the system's Python: imported as it is, or the
running script is started again by /usr/bin/python3 (a Python of its own, pyenv's, has no mido)."""

import os
import sys

try:
    import mido  # noqa: F401
except ImportError:
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise
