"""End-to-end test of SETUP.EXE under Wine with real key presses on a virtual display.

Three installs and an uninstall, one program start each:
- the full package (tests/e2e/setup_package.py): the readme, a second SETUP.EXE started meanwhile
  (it must end at once, silently), the question that creates the target folder, the disk change
  (asked again while the second disk's first file is missing), then every folder and file on disk
  with its exact bytes (compressed ones expanded, one under the name recorded in it), the
  component registered from its installed path, the working copy of the script gone; then what
  the install left outside its folder, read back with `reg query` and `lnkinfo` (registry values,
  the association, the links, the system uninstall entry), the record, KAEDE07.INI and the
  uninstaller copy; then the uninstall started with the command the system entry holds, and
  everything it listed gone (the association given back, the entry removed);
- a re-install into a folder that already holds a newer and an older copy of two files (the
  newer is kept, the older replaced), with an abort refused and then confirmed part-way: what was
  copied stays, nothing after the next check is copied and the program ends;
- a SETUP.EXE without its script: only "終了(&E)" acts, and it asks first.

Screenshots of the backdrop and of each dialog state are kept in build/e2e-setup/.
Prints "N passed, M failed"."""

import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import setup_package  # noqa: E402
import screen_scale  # noqa: E402
import width  # noqa: E402
from screen_scale import scaled  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
BUILD = width.BUILD
SETUP_EXE = BUILD / "setup" / "SETUP.EXE"
COMPONENT = BUILD / "wine-tests" / "test_component.dll"
OUT = ROOT / "build" / (("e2e-setup" if screen_scale.DPI == 96 else f"e2e-setup-{screen_scale.DPI}")
                       + width.SUFFIX)
WINE = width.WINE
CACHE = Path(os.environ.get("XDG_CACHE_HOME", str(Path.home() / ".cache")))
PREFIX = Path(os.environ.get("WINEPREFIX", str(screen_scale.default_prefix())))
PROGRAM_FILES = PREFIX / "drive_c" / width.PROGRAM_FILES
TEAL = ("srgb(0,128,128)", "rgb(0,128,128)")
RESULTS = []


def check(name, ok, detail=""):
    RESULTS.append(bool(ok))
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f"  ({detail})"), flush=True)
    return ok


def wine_path(path: Path) -> str:
    return "Z:" + str(path).replace("/", "\\")


def temp_folders():
    """The prefix's temporary folders (GetTempPath gives one of them, by Wine's version)."""
    users = PREFIX / "drive_c" / "users"
    return [p for p in list(users.glob("*/Temp")) + list(users.glob("*/AppData/Local/Temp"))
            if p.is_dir()]


def tree(folder: Path):
    """Folders and files under `folder`, as "/"-joined relative paths."""
    folders, files = set(), {}
    for p in folder.rglob("*"):
        rel = p.relative_to(folder).as_posix()
        if p.is_dir():
            folders.add(rel)
        else:
            files[rel] = p.read_bytes()
    return folders, files


def unix_status(windows_code: int) -> int:
    """What the Unix parent of wine sees of a Windows exit code: its low byte (1618 -> 82). The
    unattended test reads the whole code through cmd's %ERRORLEVEL%."""
    return windows_code & 0xFF


def wait_for(predicate, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


class Display:
    """The display named by DISPLAY, or a virtual one of our own (no window manager)."""

    def __init__(self, width=None, height=None):
        width = width or max(1024, scaled(1024))
        height = height or max(768, scaled(768))
        self.proc = None
        if os.environ.get("DISPLAY"):
            self.env = dict(os.environ)
            return
        n = 79
        while Path(f"/tmp/.X11-unix/X{n}").exists() or Path(f"/tmp/.X{n}-lock").exists():
            n += 1
        self.proc = subprocess.Popen(
            ["Xvfb", f":{n}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: Path(f"/tmp/.X11-unix/X{n}").exists(), 5)
        self.env = dict(os.environ, DISPLAY=f":{n}")

    def xdo(self, *args) -> str:
        return subprocess.run(["xdotool", *map(str, args)], env=self.env,
                              capture_output=True, text=True).stdout.strip()

    def windows(self):
        """Visible top-level windows: {id: name}, without Wine's input-method windows."""
        out = {}
        for w in self.xdo("search", "--onlyvisible", "--name", ".").split():
            name = self.xdo("getwindowname", w)
            if name != "Default IME":
                out[w] = name
        return out

    def described(self):
        """The visible windows with their places, for a failure's details."""
        return [(name, self.geometry(w)) for w, name in self.windows().items()]

    def find(self, pattern):
        return [w for w, name in self.windows().items() if re.search(pattern, name)]

    def wait_window(self, pattern, timeout=15.0):
        found = wait_for(lambda: self.find(pattern), timeout)
        return found[0] if found else None

    def geometry(self, window):
        out = self.xdo("getwindowgeometry", window)
        pos = re.search(r"Position: (-?\d+),(-?\d+)", out)
        size = re.search(r"Geometry: (\d+)x(\d+)", out)
        if not pos or not size:
            return None
        return tuple(int(v) for v in pos.groups() + size.groups())

    def keys(self, window, *keys):
        """Real key presses into `window`: it gets the input focus first."""
        self.xdo("windowfocus", "--sync", window)
        time.sleep(0.2)
        self.xdo("key", "--delay", "80", *keys)
        time.sleep(0.3)

    def screenshot(self, name):
        path = OUT / name
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True)
        return path

    def pixel(self, path, x, y):
        return subprocess.run(["/usr/bin/convert", str(path), "-format", f"%[pixel:p{{{x},{y}}}]",
                               "info:"], capture_output=True, text=True).stdout.strip()

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


class Setup:
    """One start of SETUP.EXE from its disk folder."""

    def __init__(self, display: Display, exe: Path, **env):
        self.display = display
        self.env = dict(display.env, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")
        self.env.update(env)
        screen_scale.prepare(self.env)
        self.proc = subprocess.Popen([WINE, str(exe)], cwd=exe.parent, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def alive(self):
        return self.proc.poll() is None

    def wait_end(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def answer(self, caption, keys, timeout=15.0, shot=None):
        """Waits for the message box `caption`, keeps a screenshot, answers it with `keys` and
        waits for it to go. False when no such box came."""
        return Setup.answer_on(self.display, caption, keys, timeout, shot)

    @staticmethod
    def answer_on(display, caption, keys, timeout=15.0, shot=None):
        box = display.wait_window(f"^{caption}$", timeout)
        if not box:
            return False
        time.sleep(0.3)
        if shot:
            display.screenshot(shot)
        display.keys(box, *keys)
        wait_for(lambda: box not in display.windows(), 5)
        return True

    def close(self):
        if self.alive():
            self.proc.terminate()
            self.wait_end(10)
            if self.alive():
                self.proc.kill()


def fresh_folder(path: Path):
    if path.exists():
        shutil.rmtree(path)
    path.mkdir(parents=True)
    return path


def is_dialog_size(geometry):
    """The dialog's client area is 489 x 313; its frame and caption add a little."""
    low = screen_scale.DPI / 96  # the client area's size may be rounded down on the screen
    return (geometry is not None and int(489 * low) <= geometry[2] <= scaled(560) and
            int(313 * low) <= geometry[3] <= scaled(400))


def dialog_of(display: Display, title):
    """The main dialog: the window with the script's title (the backdrop shows its banner)."""
    found = wait_for(lambda: [w for w in display.find(f"^{re.escape(title)}$")
                              if is_dialog_size(display.geometry(w))], 40)
    return found[0] if found else None


# ---------------------------------------------------------------------------------------------

def forget_earlier_runs():
    """What an earlier, interrupted run of this test may have left in the shared prefix."""
    env = dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all")
    for key in ("HKCU\\" + setup_package.REGISTRY_KEY, f"HKCR\\.{setup_package.EXTENSION}",
                f"HKCR\\{setup_package.EXTENSION}_auto_file",
                "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                + setup_package.ENTRY_NAME):
        subprocess.run([WINE, *width.reg("delete", key, "/f")], capture_output=True, env=env)
    uninstaller = PREFIX / "drive_c" / "windows" / width.UNINSTALLER
    if uninstaller.exists():
        uninstaller.unlink()


def full_install(display: Display):
    forget_earlier_runs()
    package = setup_package.build_package(fresh_folder(OUT / "package"), COMPONENT)
    shutil.copy(SETUP_EXE, package.disk1)
    # The second disk is not beside the first (a DISK2 folder there would be taken without a
    # box): the user swaps it in when asked.
    package.disk2 = package.disk2.rename(package.disk2.with_name("second disk"))
    script = (package.disk1 / "SETUP.INI").read_bytes()
    target = PROGRAM_FILES / package.target_name
    if target.exists():
        shutil.rmtree(target)
    marker = OUT / "component.log"
    marker.unlink(missing_ok=True)
    for t in temp_folders():
        (t / "SETUP.INI").unlink(missing_ok=True)

    setup = Setup(display, package.disk1 / "SETUP.EXE", TEST_COMPONENT_MARKER=wine_path(marker))
    try:
        dialog = dialog_of(display, setup_package.SETUP_TITLE)
        if not check("the dialog titled by the script appears", dialog, display.described()):
            display.screenshot("full-no-dialog.png")
            return
        time.sleep(1.0)
        shot = display.screenshot("readme.png")
        check("the backdrop fills the screen in teal", display.pixel(shot, 10, 700) in TEAL,
              display.pixel(shot, 10, 700))
        copies = [t / "SETUP.INI" for t in temp_folders() if (t / "SETUP.INI").exists()]
        check("start-up works on a copy of the script in the temporary folder",
              any(c.read_bytes() == script for c in copies), copies)

        before = set(display.windows())
        second = Setup(display, package.disk1 / "SETUP.EXE")
        seen = set()
        rc = None
        end = time.monotonic() + 15
        while rc is None and time.monotonic() < end:
            seen |= set(display.windows()) - before
            rc = second.proc.poll()
            time.sleep(0.05)
        second.close()
        check("a second SETUP.EXE ends at once with exit code 1618 (another setup runs)",
              rc == unix_status(1618), rc)
        check("the second SETUP.EXE shows no window", not seen, seen)

        display.keys(dialog, "alt+s")  # the readme state has no start button
        time.sleep(0.5)
        check("Alt+S does nothing while the readme is shown", not display.find("^フォルダ作成$"))
        display.keys(dialog, "alt+c")
        time.sleep(0.5)
        display.screenshot("ready.png")
        display.keys(dialog, "alt+s")
        check("the missing target folder is offered for creation",
              setup.answer("フォルダ作成", ["y"], shot="folder-question.png"))

        box = display.wait_window("^ディスク交換$", 30)
        if not check("the second disk is asked for", box):
            display.screenshot("full-no-disk-change.png")
            return
        time.sleep(0.3)
        display.screenshot("disk-change.png")
        disk1 = {k: v for k, v in package.expected.items()
                 if not k.startswith(("DISK2", "LAST", "DATA/SOUNDS/PIANO/UPRIGHT"))}
        _, files = tree(target)
        check("before the change every first-disk file is in place",
              all(files.get(k) == v for k, v in disk1.items()),
              sorted(k for k, v in disk1.items() if files.get(k) != v))
        check("before the change no second-disk file is there",
              not {"DISK2.TXT", "LAST.TXT"} & set(files), sorted(files))

        # OK without the disk in place: the same question again.
        display.keys(box, "Return")
        again = wait_for(lambda: display.find("^ディスク交換$"), 10)
        check("OK before the second disk is in asks again", again, display.windows())
        time.sleep(0.3)
        for name in package.disk2_files:
            shutil.move(str(package.disk2 / name), str(package.disk1 / name))
        if again:
            display.keys(again[0], "Return")

        check("the association is asked for",
              setup.answer("関連付けの確認", ["y"], timeout=60, shot="relate-question.png"))
        check("the completion box comes last",
              setup.answer("完了", ["Return"], timeout=60, shot="complete.png"))
        rc = setup.wait_end(60)
        if rc is None:
            display.screenshot("full-not-ended.png")
        check("after the completion box the program ends with exit code 0", rc == 0, rc)

        folders, files = tree(target)
        check("every folder is made, nested ones included",
              package.expected_folders <= folders, sorted(package.expected_folders - folders))
        check("the empty folder stays empty", not any(f.startswith("EMPTY/") for f in files))
        for path, data in package.expected.items():
            got = files.get(path)
            check(f"{path}: {len(data)} bytes as packed",
                  got == data, "missing" if got is None else f"{len(got)} bytes differ")
        extra = set(files) - set(package.expected) - {"UNSETUP.INI"}
        check("the uninstall record lies in the target", "UNSETUP.INI" in files, sorted(files))
        check("nothing else lands in the target (no AUTO.EXT, no compressed name)",
              not extra, sorted(extra))
        lines = marker.read_bytes().decode("cp932").split("\r\n")[:-1] if marker.exists() else []
        wanted = width.program_files(package.target_name) + "\\" + package.component.replace("/", "\\")
        check("the component registers itself once, from its installed path",
              [line.lower() for line in lines] == [wanted.lower()], lines)
        leftovers = [p for t in temp_folders() for p in (t / "SETUP.INI", t / "EXPAND.BST")
                     if p.exists()]
        check("neither the script's copy nor the expansion file is left behind",
              not leftovers, leftovers)
        command, record = check_system_side(package, target)
    finally:
        setup.close()
    if command:
        uninstall_with_the_entry(display, package, command, record)


def host_path(windows_path: str) -> Path:
    """Where a path of Wine's drive C: lies here."""
    assert windows_path[:3].upper() == "C:\\", windows_path
    return PREFIX / "drive_c" / windows_path[3:].replace("\\", "/")


def reg_value(key: str, name=None):
    """The value as the platform's own registry tool reports it: (type, data), or None."""
    env = dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")
    args = [WINE, *width.reg("query", key, *(["/ve"] if name is None else ["/v", name]))]
    out = subprocess.run(args, capture_output=True, env=env).stdout.decode("utf-8", "replace")
    for line in out.splitlines():
        m = re.match(r"\s+(\S.*?)\s+(REG_\w+)\s+(.*)$", line)
        if m and (m.group(1) == (name or "(既定)") or name is None):
            return m.group(2), m.group(3).strip()
    return None


def reg_key_exists(key: str) -> bool:
    env = dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all")
    return subprocess.run([WINE, *width.reg("query", key)], capture_output=True,
                          env=env).returncode == 0


def read_record(path: Path) -> dict:
    """The record's sections as {section: {key: value}} (Shift-JIS, CR LF lines)."""
    sections, current = {}, None
    for line in path.read_bytes().decode("cp932").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            current[key] = value
    return sections


def lnk_fields(path: Path) -> dict:
    """Target and working folder of a link, as Debian's lnkinfo reads them."""
    out = subprocess.run(["lnkinfo", "-c", "windows-932", str(path)], capture_output=True,
                         text=True, errors="replace").stdout
    fields = {}
    for line in out.splitlines():
        m = re.match(r"\s*(Local path|Working directory)\s*:\s*(.*)$", line)
        if m:
            fields[m.group(1)] = m.group(2).strip()
    return fields


def check_system_side(package, target: Path):
    """What the install left outside its folder, read back by tools we did not write."""
    windows_target = width.program_files(package.target_name) + "\\"
    record = read_record(target / "UNSETUP.INI")
    check("the record names the folder, the program and its title",
          record.get("SetupFolder", {}).get("Folder") == windows_target
          and record.get("ProgramID", {}).get("ID") == setup_package.PROGRAM_ID
          and record.get("Title", {}).get("UnSetup") == setup_package.UNSETUP_TITLE, record)
    files = record.get("DeleteFile", {})
    check("the record lists every installed file and itself last",
          len(files) == len(package.expected) + 1
          and files.get(f"File{len(files)}") == windows_target + "UNSETUP.INI", files)
    kaede = (PREFIX / "drive_c" / "windows" / "KAEDE07.INI").read_bytes().decode("cp932")
    check("KAEDE07.INI remembers the folder under the program's ID",
          f"[{setup_package.PROGRAM_ID}]\r\nFolder={windows_target}" in kaede, kaede)
    uninstaller = PREFIX / "drive_c" / "windows" / width.UNINSTALLER
    check("the uninstaller is a copy of the setup program",
          uninstaller.exists() and uninstaller.read_bytes() == SETUP_EXE.read_bytes())

    key = "HKCU\\" + setup_package.REGISTRY_KEY
    check("registry: a string with the target folder (reg query)",
          reg_value(key, "Path") == ("REG_SZ", windows_target), reg_value(key, "Path"))
    check("registry: a 32-bit number (reg query)",
          reg_value(key + "\\Settings", "Count") == ("REG_DWORD", "0x10"),
          reg_value(key + "\\Settings", "Count"))
    ext = setup_package.EXTENSION
    command = reg_value(f"HKCR\\{ext}_auto_file\\shell\\open\\command")
    check("association: the extension names our type, the command quotes the document",
          reg_value(f"HKCR\\.{ext}") == ("REG_SZ", f"{ext}_auto_file")
          and command == ("REG_SZ", f'"{windows_target}MELODAN.TXT" "%1"'), command)
    check("the record remembers that the extension had no type before",
          record.get("RestoreRelate", {}).get("Key1") == f"{ext},", record.get("RestoreRelate"))

    entry = ("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
             + setup_package.ENTRY_NAME)
    uninstall = reg_value(entry, "UninstallString")
    check("the system uninstall entry quotes the uninstaller and the record",
          uninstall == ("REG_SZ", f'"{width.uninstaller()}" "{windows_target}UNSETUP.INI"'),
          uninstall)
    links = record.get("DeleteShortCut", {})
    check("both links are recorded", len(links) == len(setup_package.SHORTCUTS), links)
    for number, link in sorted(links.items()):
        fields = lnk_fields(host_path(link))
        check(f"link {link.rsplit(chr(92), 1)[-1]}: target and working folder (lnkinfo)",
              fields.get("Local path", "").lower() == (windows_target + "MELODAN.TXT").lower()
              and fields.get("Working directory", "").rstrip("\\").lower()
              == windows_target.rstrip("\\").lower(), fields)
    return uninstall[1] if uninstall else None, record


def split_command(command: str):
    """A command line as the system splits it: quoted parts stay whole."""
    return [a.strip('"') for a in re.findall(r'"[^"]*"|\S+', command)]


def uninstall_with_the_entry(display: Display, package, command: str, record: dict):
    target = PROGRAM_FILES / package.target_name
    own = target / "DATA" / "MY NOTES.TXT"
    own.write_bytes("利用者のメモ\r\n".encode("cp932"))
    args = split_command(command)
    env = dict(display.env, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")
    proc = subprocess.Popen([WINE, args[0], *args[1:]], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        dialog = dialog_of(display, setup_package.UNSETUP_TITLE)
        if not check("the uninstall dialog appears, titled by the record", dialog,
                     display.described()):
            display.screenshot("uninstall-no-dialog.png")
            return
        time.sleep(0.5)
        display.screenshot("uninstall-ready.png")
        display.keys(dialog, "alt+s")
        # The user's own file keeps the folder: reported (error 145), the details declined.
        check("a folder the user added to is reported at the end",
              Setup.answer_on(display, "警告", ["n"], 60, "uninstall-failures.png"))
        check("the uninstall ends with its completion box",
              Setup.answer_on(display, "完了", ["Return"], 60, "uninstall-complete.png"))
        try:
            rc = proc.wait(60)
        except subprocess.TimeoutExpired:
            rc = None
        check("the uninstaller ends with exit code 1603 (it ended with a failure)",
              rc == unix_status(1603), rc)
    finally:
        if proc.poll() is None:
            proc.kill()
    left = sorted(str(p.relative_to(target)) for p in target.rglob("*")) if target.exists() else []
    check("everything the record lists is gone, the user's own file and its folders stay",
          left == ["DATA", "DATA/MY NOTES.TXT"], left)
    for link in record.get("DeleteShortCut", {}).values():
        check(f"link removed: {link.rsplit(chr(92), 1)[-1]}", not host_path(link).exists())
    group = host_path(record["DeleteShortCut"]["File2"]).parent
    check("the program group is removed, the desktop stays",
          not group.exists() and host_path(record["DeleteShortCut"]["File1"]).parent.exists())
    check("the registry key listed for deletion is gone",
          not reg_key_exists("HKCU\\" + setup_package.REGISTRY_KEY))
    check("the association the install made is removed",
          not reg_key_exists(f"HKCR\\.{setup_package.EXTENSION}"))
    check("the system uninstall entry is gone",
          not reg_key_exists("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             + setup_package.ENTRY_NAME))
    kaede = (PREFIX / "drive_c" / "windows" / "KAEDE07.INI").read_bytes().decode("cp932")
    check("the program's KAEDE07.INI section is gone, the file stays",
          f"[{setup_package.PROGRAM_ID}]" not in kaede)
    check("the uninstaller copy stays for other installations",
          (PREFIX / "drive_c" / "windows" / width.UNINSTALLER).exists())


def reinstall_with_abort(display: Display):
    package = setup_package.build_reinstall_package(fresh_folder(OUT / "package2"))
    shutil.copy(SETUP_EXE, package.disk1)
    target = fresh_folder(PROGRAM_FILES / package.target_name)
    keep, old = target / "KEEP.TXT", target / "OLD.TXT"
    keep.write_bytes(b"my own, newer copy\r\n")
    old.write_bytes(b"an old copy\r\n")
    newer = time.mktime((2035, 1, 1, 12, 0, 0, 0, 0, -1))
    older = time.mktime((2000, 1, 1, 12, 0, 0, 0, 0, -1))
    os.utime(keep, (newer, newer))
    os.utime(old, (older, older))
    fillers = sorted(k for k in package.expected if k.startswith("FILL"))

    setup = Setup(display, package.disk1 / "SETUP.EXE")
    try:
        dialog = dialog_of(display, setup_package.REINSTALL_TITLE)
        if not check("the re-install dialog appears (no readme: ready at once)", dialog,
                     display.described()):
            display.screenshot("reinstall-no-dialog.png")
            return
        time.sleep(0.5)
        # The folder picker opens over the dialog; cancelled, it leaves the folder as it was
        # (the files below still land in the package's folder).
        before = set(display.windows())
        display.keys(dialog, "alt+r")
        picker = wait_for(lambda: set(display.windows()) - before, 15)
        if check("Alt+R opens the folder picker", picker, display.described()):
            time.sleep(1.0)
            display.screenshot("folder-picker.png")
            display.keys(sorted(picker)[0], "Escape")
            check("Escape cancels the picker",
                  wait_for(lambda: not (set(display.windows()) - before), 10), display.described())
        display.keys(dialog, "alt+s")
        check("a few files are copied", wait_for(lambda: (target / fillers[2]).exists(), 20))
        display.screenshot("running.png")
        display.keys(dialog, "alt+a")
        check("abort refused: the run goes on",
              setup.answer("中断の確認", ["n"], shot="abort-question.png")
              and wait_for(lambda: (target / fillers[5]).exists(), 10))
        display.keys(dialog, "alt+a")
        box = display.wait_window("^中断の確認$", 10)
        copied_at_question = sum((target / f).exists() for f in fillers)
        if box:
            display.keys(box, "y")
        rc = setup.wait_end(20)
        check("abort confirmed: the program ends with exit code 1602 (cancelled)",
              rc == unix_status(1602), rc)
        time.sleep(1.0)

        check("overwrite rule: the newer file is kept",
              keep.read_bytes() == b"my own, newer copy\r\n"
              and abs(keep.stat().st_mtime - newer) < 3)
        check("overwrite rule: the older file is replaced",
              old.read_bytes() == package.expected["OLD.TXT"])
        present = [f for f in fillers if (target / f).exists()]
        check("the files copied before the abort stay, in order, with their bytes",
              present == fillers[:len(present)]
              and all((target / f).read_bytes() == package.expected[f] for f in present),
              present)
        check("at most the file in hand is finished after the abort",
              copied_at_question <= len(present) <= copied_at_question + 1 < len(fillers),
              f"{copied_at_question} at the question, {len(present)} at the end")
    finally:
        setup.close()


def fatal_start(display: Display):
    folder = fresh_folder(OUT / "no-script")
    shutil.copy(SETUP_EXE, folder)
    # A working copy left by an earlier run would stand in for the missing script.
    for t in temp_folders():
        (t / "SETUP.INI").unlink(missing_ok=True)
    setup = Setup(display, folder / "SETUP.EXE")
    try:
        # Without a script the dialog keeps its own caption; the backdrop is the larger window.
        found = wait_for(lambda: [w for w in display.find("^Kaede Installer$")
                                  if is_dialog_size(display.geometry(w))], 40)
        if not check("the dialog appears without a script", found, display.described()):
            display.screenshot("fatal-no-dialog.png")
            return
        dialog = found[0]
        time.sleep(1.0)
        display.screenshot("fatal.png")
        before = display.windows()
        display.keys(dialog, "alt+s")
        display.keys(dialog, "alt+c")
        time.sleep(0.5)
        check("Alt+S and Alt+C do nothing", setup.alive() and display.windows() == before,
              display.windows())
        display.keys(dialog, "alt+e")
        check("終了(&E) asks first; No keeps the dialog",
              setup.answer("終了確認", ["n"], shot="fatal-end-question.png")
              and setup.alive() and dialog in display.windows())
        display.keys(dialog, "alt+e")
        check("Yes ends the program with exit code 1619 (no script)",
              setup.answer("終了確認", ["y"]) and setup.wait_end(20) == unix_status(1619),
              setup.proc.poll())
    finally:
        setup.close()


def main():
    for needed in (SETUP_EXE, COMPONENT):
        if not needed.exists():
            print(f"missing {needed}: cmake --preset {width.WIDTH} && cmake --build --preset {width.WIDTH}")
            print("0 passed, 1 failed")
            return 1
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.png"):
        old.unlink()
    display = Display()
    started = time.monotonic()
    try:
        full_install(display)
        reinstall_with_abort(display)
        fatal_start(display)
    finally:
        display.close()
    passed = sum(RESULTS)
    print(f"({time.monotonic() - started:.0f} s; screenshots in {OUT})")
    print(f"{passed} passed, {len(RESULTS) - passed} failed")
    return 0 if passed == len(RESULTS) else 1


if __name__ == "__main__":
    sys.exit(main())
