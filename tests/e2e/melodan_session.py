"""Drives the real Melodan.exe under Wine on a virtual display with real mouse input (xdotool),
with the MIDI capture device beside it, and reads back what reached the device.

Shared by the end-to-end test and the figure scripts."""

import os
import re
import shutil
import subprocess
import time
from pathlib import Path

import screen_scale
import width
from screen_scale import scaled

ROOT = Path(__file__).resolve().parents[2]
BUILD = width.BUILD
WINE = width.WINE
TITLE = "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ"


def wine_path(path: Path) -> str:
    return "Z:" + str(path).replace("/", "\\")


class Display:
    """A virtual X display of our own (no window manager)."""

    def __init__(self, width=None, height=None):
        width = width or max(1024, scaled(1024))
        height = height or max(768, scaled(768))
        n = 90
        while Path(f"/tmp/.X11-unix/X{n}").exists() or Path(f"/tmp/.X{n}-lock").exists():
            n += 1
        self.name = f":{n}"
        self.proc = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if Path(f"/tmp/.X11-unix/X{n}").exists():
                break
            time.sleep(0.05)
        self.env = dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Melodan:
    """One run of the program in its own folder, with the capture device beside it."""

    def __init__(self, display: Display, workdir: Path, devices="Capture A;Capture B", args=(),
                 capture=None):
        """`capture`: more of the capture device's settings (MIDICAP_FAIL=short, …)."""
        self.display = display
        workdir = workdir.resolve()
        self.workdir = workdir
        workdir.mkdir(parents=True, exist_ok=True)
        # MELODAN_EXE: another build of the program (a figure against an earlier one).
        exe = Path(os.environ.get("MELODAN_EXE", BUILD / "keyboard" / "Melodan.exe"))
        for f in (exe, BUILD / "wine-tests" / "winmm.dll",
                  ROOT / "keyboard" / "resources" / "melodan_README.htm"):
            shutil.copy(f, workdir)
        self.log = workdir / "capture.log"
        if self.log.exists():
            self.log.unlink()
        env = dict(display.env)
        # The same prefix as scripts/wine-run chooses (one of its own at another resolution).
        env.update(WINEPREFIX=os.environ.get("WINEPREFIX", str(screen_scale.default_prefix())),
                   WINEDEBUG="-all", WINEDLLOVERRIDES="winmm=n,b", MIDICAP_LOG=wine_path(self.log),
                   MIDICAP_DEVICES=devices, LANG="ja_JP.UTF-8", **(capture or {}))
        self.env = env
        screen_scale.prepare(env)
        self.proc = subprocess.Popen([WINE, str(workdir / "Melodan.exe"), *args], cwd=workdir, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.started = time.monotonic()
        self.window = self.wait_window(TITLE, 60)
        self.visible_after = time.monotonic() - self.started
        self.x, self.y = self.origin()

    # ---- X helpers ----
    def xdo(self, *args) -> str:
        return subprocess.run(["xdotool", *map(str, args)], env=self.display.env,
                              capture_output=True, text=True).stdout.strip()

    def wait_window(self, name, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            ids = self.xdo("search", "--onlyvisible", "--name", name).split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        raise TimeoutError(f"no window {name!r}")

    def origin(self):
        out = self.xdo("getwindowgeometry", self.window)
        m = re.search(r"Position: (-?\d+),(-?\d+)", out)
        return int(m.group(1)), int(m.group(2))

    def move(self, cx, cy):
        """Moves the pointer to client coordinates of the keyboard window."""
        # No --sync: it waits for a motion event, which never comes when the pointer is there.
        self.xdo("mousemove", self.x + scaled(cx), self.y + scaled(cy))
        time.sleep(0.03)

    def click(self, cx, cy, button=1):
        self.move(cx, cy)
        time.sleep(0.05)
        self.xdo("click", button)
        time.sleep(0.15)

    def press(self, cx, cy, button=1):
        self.move(cx, cy)
        self.xdo("mousedown", button)

    def release(self, button=1):
        self.xdo("mouseup", button)

    def key(self, *keys):
        self.xdo("key", *keys)

    def type(self, text):
        self.xdo("type", "--delay", "20", text)

    def screenshot(self, path: Path, width=720, height=120):
        subprocess.run(["import", "-window", "root", "-crop",
                        f"{scaled(width)}x{scaled(height)}+{self.x}+{self.y}", str(path)],
                       env=self.display.env, check=True)

    def screenshot_screen(self, path: Path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.display.env, check=True)

    # ---- capture log ----
    def events(self):
        if not self.log.exists():
            return []
        out = []
        for line in self.log.read_text(errors="replace").splitlines():
            parts = line.split(" ", 1)
            if len(parts) == 2:
                out.append((float(parts[0]), parts[1]))
        return out

    def note_messages(self):
        """(ms, message) for every note-on and note-off: a run and an acquire also send the
        instrument's Program Change."""
        return [(t, msg) for t, msg in self.short_messages() if (msg & 0xF0) in (0x80, 0x90)]

    def short_messages(self):
        """(ms, message) for every short message the device received."""
        out = []
        for t, e in self.events():
            m = re.match(r"short handle=\S+ msg=0x([0-9a-f]{8})", e)
            if m:
                out.append((t, int(m.group(1), 16)))
        return out

    def wait_for(self, predicate, timeout=10.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if predicate():
                return True
            time.sleep(0.05)
        return False

    def process_id(self):
        out = subprocess.run(["pgrep", "-f", "Melodan.exe"], capture_output=True, text=True).stdout
        pids = [int(p) for p in out.split()]
        return pids[0] if pids else None

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        subprocess.run([WINE, "wineserver", "-k"], env=self.env, capture_output=True)
