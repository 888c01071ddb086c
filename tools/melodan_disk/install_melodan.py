"""Installs Melodan from its setup disk under Wine by real key presses, as a user would, and starts
it from the desktop shortcut the installer made; keeps a screenshot of each step.

The display is the one DISPLAY names (scripts/run.sh starts a virtual one where there is none).
Steps: SETUP.EXE shows the readme (Alt+C goes on), then the folder and options (Alt+S starts),
the run, the completion box (Return); the boxes the run may ask first are answered as a user
installing over an earlier copy would (create the folder, overwrite the files). Then the
installed Melodan.exe and its help document are compared with the disk's, the shortcuts looked
for, and the desktop shortcut opened. Each window is waited for by its title; one that does not
come in time ends this with a message and exit code 1.

Usage: python3 tools/melodan_disk/install_melodan.py [--disk FOLDER] [--shots FOLDER]"""

import argparse
import getpass
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
from test_setup_e2e import PREFIX, WINE, Display, is_dialog_size, wait_for  # noqa: E402

SETUP_TITLE = "Melodan セットアップ"
MELODAN_TITLE = "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ"
MELODAN_SIZE = (720, 120)
USER_FOLDER = PREFIX / "drive_c" / "users" / os.environ.get("USER", getpass.getuser())
DESKTOP_LINK = USER_FOLDER / "Desktop" / "Melodan.lnk"
START_MENU = USER_FOLDER / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
START_MENU_LINK = START_MENU / "Melodan" / "Melodan.lnk"

# Boxes the run may show, with the answer a user installing Melodan gives and whether the box
# means that something went wrong.
QUESTIONS = {
    "フォルダ作成": ("y", False),       # the target folder is new: create it
    "上書き確認": ("y", False),         # an earlier install: replace its files
    "空き容量不足": ("y", True),
    "警告": ("n", True),               # some folders or files failed
    "OCX/DLL登録エラー": ("Return", True),
    "致命的エラー": ("Return", True),
    "セットアップ中止": ("Return", True),
}
COMPLETE = "完了"
# Wine's own windows that must never stand in front of the programs.
WINE_BOXES = r"Wine Mono|Wine Gecko|Program Error|^Wine$"


class Failed(Exception):
    pass


class Session:
    def __init__(self, disk: Path, shots: Path):
        self.disk = disk
        self.shots = shots
        self.display = Display()
        self.env = dict(self.display.env, WINEPREFIX=str(PREFIX), WINEDEBUG="-all",
                        LANG="ja_JP.UTF-8",
                        # Wine would mirror every shortcut into the Linux desktop's menus.
                        WINEDLLOVERRIDES="winemenubuilder.exe=d")
        self.problems = []
        self.setup = None
        # SETUP's Program Files folder, whatever its width: the Windows folder's parent's.
        self.target = PREFIX / "drive_c" / "Program Files" / "Melodan"

    # ---- helpers ----
    def shot(self, name, crop=None):
        path = self.shots / name
        command = ["import", "-window", "root"]
        if crop:
            command += ["-crop", "%dx%d+%d+%d" % crop]
        subprocess.run(command + [str(path)], env=self.env, check=True)
        print(f"  screenshot {path.relative_to(ROOT) if path.is_relative_to(ROOT) else path}")
        return path

    def fail(self, what, shot_name):
        self.shot(shot_name)
        raise Failed(f"{what}; windows there: {self.display.described()}; "
                     f"screenshot {self.shots / shot_name}")

    def wine_boxes(self):
        return [name for name in self.display.windows().values() if re.search(WINE_BOXES, name)]

    # ---- steps ----
    def wait_for_other_installers(self, limit=600):
        """One installer per machine: a second SETUP.EXE ends at once without a word, so another
        one that is running (a test, a user) is waited for instead."""
        def others():
            found = []
            for cmdline in Path("/proc").glob("[0-9]*/cmdline"):
                try:
                    program = cmdline.read_bytes().upper().split(b"\0")[:2]
                except OSError:
                    continue
                # The program or, for Wine's launcher, its first argument (a linker that writes
                # SETUP.EXE names it further on).
                if any(arg.endswith((b"SETUP.EXE", b"UNKAEDE.EXE", b"UNKAED64.EXE")) for arg in program):
                    found.append(cmdline.parent.name)
            return found
        if others():
            print(f"  another setup program is running (process {', '.join(others())}): waiting")
            if not wait_for(lambda: not others(), limit):
                raise Failed("another setup program kept running for "
                             f"{limit} s; start again when it has ended")

    def start_setup(self):
        subprocess.run([str(ROOT / "scripts" / "wine-run"), "--prepare"], env=self.env, check=True)
        self.setup = subprocess.Popen([WINE, str(self.disk / "SETUP.EXE")], cwd=self.disk,
                                      env=self.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        # The backdrop carries the same title; the dialog is told by its size.
        found = wait_for(lambda: [w for w in self.display.find(f"^{re.escape(SETUP_TITLE)}$")
                                  if is_dialog_size(self.display.geometry(w))], 90)
        if not found:
            self.fail("SETUP.EXE's dialog did not appear within 90 s"
                      + (" (it ended at once: is another setup program running?)"
                         if self.setup.poll() is not None else ""), "no-dialog.png")
        return found[0]

    def click_through(self, dialog):
        # The dialog draws its readme a moment after it appears.
        time.sleep(1.0)
        self.shot("1-readme.png")
        self.display.keys(dialog, "alt+c")
        time.sleep(0.5)
        self.shot("2-ready.png")
        before = self.installed_state()
        self.display.keys(dialog, "alt+s")

        running_shot = False
        end = time.monotonic() + 180
        while time.monotonic() < end:
            windows = self.display.windows().values()
            if COMPLETE in windows:
                box = self.display.find(f"^{COMPLETE}$")[0]
                time.sleep(0.3)
                self.shot("4-complete.png")
                self.display.keys(box, "Return")
                return
            for caption, (answer, wrong) in QUESTIONS.items():
                if caption in windows:
                    box = self.display.find(f"^{re.escape(caption)}$")[0]
                    time.sleep(0.3)
                    self.shot(f"box-{len(self.problems)}-{answer}-{caption}.png")
                    print(f"  the installer asks \"{caption}\": answered {answer}")
                    if wrong:
                        self.problems.append(f"the installer showed \"{caption}\"")
                    self.display.keys(box, answer)
                    wait_for(lambda: box not in self.display.windows(), 5)
                    break
            else:
                if self.wine_boxes():
                    self.fail(f"Wine put up its own window: {self.wine_boxes()}", "wine-box.png")
                if self.setup.poll() is not None:
                    self.fail("SETUP.EXE ended before its completion box", "ended-early.png")
                if not running_shot and self.installed_state() != before:
                    # A file or a shortcut of the run is written: it is under way.
                    running_shot = True
                    self.shot("3-running.png")
                time.sleep(0.1)
        self.fail("no completion box within 180 s of the start", "no-completion.png")

    def installed_state(self):
        # Over an earlier install the program may be kept (the overwrite rule keeps a file as
        # new as the disk's), but the shortcuts are written again.
        return [p.stat().st_mtime_ns if p.exists() else None
                for p in (self.target / "Melodan.exe", DESKTOP_LINK)]

    def check_install(self, melodan_exe: Path, convert_exe: Path):
        if self.setup.wait(30) != 0:
            self.problems.append(f"SETUP.EXE ended with exit code {self.setup.returncode}")
        expected = {"Melodan.exe": melodan_exe.read_bytes(),
                    "MelodanConvert.exe": convert_exe.read_bytes(),
                    "melodan_README.htm": (self.disk / "melodan_README.htm").read_bytes()}
        for name, data in expected.items():
            path = self.target / name
            if not path.is_file() or path.read_bytes() != data:
                self.problems.append(f"{path} is {'missing' if not path.exists() else 'different'}")
        for link in (DESKTOP_LINK, START_MENU_LINK, START_MENU_LINK.with_name("Melodan の使い方.lnk")):
            if not link.is_file():
                self.problems.append(f"no shortcut {link}")
        print(f"  installed in {self.target}")

    def start_from_shortcut(self):
        if not DESKTOP_LINK.is_file():
            raise Failed(f"no desktop shortcut {DESKTOP_LINK} to start Melodan from")
        before = set(self.melodan_processes())
        subprocess.run([WINE, "start", "/unix", str(DESKTOP_LINK)], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        window = self.display.wait_window(f"^{MELODAN_TITLE}$", 60)
        if not window:
            self.fail("Melodan's window did not appear within 60 s of opening its shortcut",
                      "no-melodan.png")
        time.sleep(1.0)  # its keyboard is drawn just after the window shows
        x, y, width, height = self.display.geometry(window)
        if (width, height) != MELODAN_SIZE:
            self.problems.append(f"Melodan's window is {width}x{height}, not 720x120")
        self.shot("5-melodan.png", (width, height, x, y))
        self.close_melodan(window, before)

    def melodan_processes(self):
        """Melodan.exe processes on this display: the ones this session may end."""
        found = []
        for proc in Path("/proc").glob("[0-9]*"):
            try:
                if b"MELODAN.EXE" not in (proc / "cmdline").read_bytes().upper():
                    continue
                environ = (proc / "environ").read_bytes().split(b"\0")
            except OSError:
                continue
            if f"DISPLAY={self.env['DISPLAY']}".encode() in environ:
                found.append(int(proc.name))
        return found

    def close_melodan(self, window, before):
        self.display.keys(window, "alt+F4")
        if wait_for(lambda: window not in self.display.windows(), 15):
            return
        self.problems.append("Melodan did not close on Alt+F4")
        for pid in set(self.melodan_processes()) - before:
            os.kill(pid, 15)

    def close(self):
        if self.setup and self.setup.poll() is None:
            self.setup.terminate()
            try:
                self.setup.wait(10)
            except subprocess.TimeoutExpired:
                self.setup.kill()
        self.display.close()


def main(argv=None):
    parser = argparse.ArgumentParser(description="Installs Melodan from its setup disk.")
    parser.add_argument("--disk", type=Path, default=ROOT / "build/melodan-disk/DISK1")
    parser.add_argument("--melodan", type=Path, default=ROOT / "build/win32/keyboard/Melodan.exe")
    parser.add_argument("--convert", type=Path,
                        default=ROOT / "build/win32/tools/record_convert/MelodanConvert.exe")
    parser.add_argument("--shots", type=Path, default=ROOT / "build/melodan-install")
    args = parser.parse_args(argv)
    if not (args.disk / "SETUP.EXE").is_file():
        print(f"install_melodan: no setup disk in {args.disk}: "
              "python3 tools/melodan_disk/make_disk.py", file=sys.stderr)
        return 1
    args.shots.mkdir(parents=True, exist_ok=True)
    for old in args.shots.glob("*.png"):
        old.unlink()
    started = time.monotonic()
    session = Session(args.disk.resolve(), args.shots.resolve())
    try:
        session.wait_for_other_installers()
        print(f"SETUP.EXE from {args.disk}")
        dialog = session.start_setup()
        session.click_through(dialog)
        session.check_install(args.melodan, args.convert)
        print("Melodan from its desktop shortcut")
        session.start_from_shortcut()
    except Failed as e:
        print(f"install_melodan: {e}", file=sys.stderr)
        return 1
    finally:
        session.close()
    print(f"({time.monotonic() - started:.0f} s; screenshots in {args.shots})")
    if session.problems:
        for problem in session.problems:
            print(f"install_melodan: {problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
