"""The screen's pixels per inch for an end-to-end run: E2E_DPI (96 unless given). The programs lay
out their windows in pixels of a 96-per-inch screen and scale them by the screen's pixels per
inch; a test that presses at a control's place, or measures a window, scales its numbers the same
way. A run at another resolution uses a Wine prefix of its own (melodan-wine-144 ...), whose
LogPixels value is set before any program starts, so that the shared prefix stays at 96."""

import os
import subprocess
from pathlib import Path

import width

ROOT = Path(__file__).resolve().parents[2]
DPI = int(os.environ.get("E2E_DPI", "96"))
SCALE = DPI / 96


def use(dpi: int):
    """Runs from here on at `dpi` (for scripts that compare resolutions in one run)."""
    global DPI, SCALE
    DPI, SCALE = dpi, dpi / 96


def scaled(value: int) -> int:
    """A length or position of the 96-per-inch layout on this screen: the first screen pixel of
    that layout pixel, so that a press lands in the pixel it aims at (the programs take a press
    to the layout pixel it lies in, rounding down). For the lengths the tests check (whole or
    half pixels at 144 and 192) it is also the programs' own rounding."""
    return -((-value * DPI) // 96)


def default_prefix() -> Path:
    cache = Path(os.environ.get("XDG_CACHE_HOME", str(Path.home() / ".cache")))
    return cache / (("melodan-wine" if DPI == 96 else f"melodan-wine-{DPI}") + width.SUFFIX)


def prepare(env: dict):
    """Makes the prefix of `env` ready and sets its screen resolution."""
    subprocess.run([str(ROOT / "scripts" / "wine-run"), "--prepare"], env=env, check=True)
    if DPI == 96:
        return  # Wine's own default: the shared prefix is left as it is
    subprocess.run([str(ROOT / "scripts" / "wine-run"), "reg", "add",
                    "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(DPI), "/f"], env=env, check=True,
                   # Not a pipe: a Wine server started by this call outlives it and would hold
                   # a pipe open.
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
