"""End-to-end test of SETUP.EXE under faults, under Wine with real key presses on a virtual
display, checked with tools we did not write (`reg query`, `sha256sum`, plain file reads and the
log SETUP writes with /LOG=FILE):

- a full disk during the copy (a small tmpfs mapped as drive F:): no truncated or empty file and
  no temporary file at the destination, no uninstall entry and no KAEDE07.INI line without a
  record, the notice that says where the files are instead of the completion, exit code 1603;
- a re-install while an installed file is held open (hold_open.exe): the box that names it;
  Retry after letting go replaces it; Ignore leaves the new file beside the old one under a
  temporary name with the pending rename in the registry and ends asking for a restart (3010),
  and the restart (`wineboot -r`) puts it in place; /S does the same without a box;
- an uninstall while an installed file is held open: the file and its folder deleted at the
  restart, the rest removed at once, exit code 3010;
- a read-only older file at the destination is replaced;
- a damaged source on a disk with a checksum list (SHA256.SUM): the box that names it; Retry
  after the good file is back installs it, Cancel ends the run (1602), /S ends it (1603), and the
  damaged bytes never reach the destination;
- already gone is done: a target the script also lists in [MakeFolder] is removed without a
  failure, with the levels above it the install made (a parent that was there stays); the same
  uninstall again says it is already done (exit 0); an entry left pointing at a record that is
  gone is offered for removal from the list.

After every case: no system entry of ours points at a missing record.

Environment: SETUP_EXE (default build/WIDTH/setup/SETUP.EXE, E2E_WIDTH), HOLD_OPEN_EXE (default
build/WIDTH/wine-tests/hold_open.exe), KAEDEDISK (default build/native/tools/setup_disk/KaedeDisk;
without it, or when it writes no SHA256.SUM, the test writes the list itself),
FAULTS_WINEPREFIX (default ~/.cache/melodan-wine-faults: a prefix of its own, since the test
restarts it and maps a drive); FAULT_CASES=full_disk,in_use,... runs only those cases. Root
is needed for the tmpfs mount. Screenshots and logs in build/e2e-faults/. Prints
"N passed, M failed"."""

import hashlib
import os
import re
import select
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import setup_package  # noqa: E402
import test_setup_e2e as e2e  # noqa: E402
import test_setup_unattended as unattended  # noqa: E402
import width  # noqa: E402
from test_setup_e2e import check, wait_for  # noqa: E402

ROOT = e2e.ROOT
OUT = ROOT / "build" / ("e2e-faults" + width.SUFFIX)
SETUP_EXE = Path(os.environ.get("SETUP_EXE", str(e2e.SETUP_EXE))).resolve()
HOLD_OPEN = Path(os.environ.get("HOLD_OPEN_EXE",
                                str(e2e.BUILD / "wine-tests" / "hold_open.exe"))).resolve()
KAEDEDISK = Path(os.environ.get("KAEDEDISK",
                                str(ROOT / "build" / "native" / "tools" / "setup_disk" /
                                    "KaedeDisk"))).resolve()
PREFIX = Path(os.environ.get("FAULTS_WINEPREFIX", str(e2e.CACHE / ("melodan-wine-faults" + width.SUFFIX))))

UNINSTALL = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
SESSION_MANAGER = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager"
PENDING = "PendingFileRenameOperations"
DRIVE_C = PREFIX / "drive_c"
PROGRAM_FILES = DRIVE_C / width.PROGRAM_FILES
FAULT_DRIVE = OUT / "drive-f"  # the mount point of the small drive
# The temporary names under which files are written before they are put in place.
TEMPORARY = re.compile(r"^~KD\d{4}\.TMP$|\.\$\$\$$", re.IGNORECASE)
# The dialog's caption when there is no record to take a title from.
NO_RECORD_TITLE = "Kaede Installer"
# The system's restart question (shell32's RestartDialog) has the system's own caption; Wine's.
RESTART_CAPTION = "再起動"

# The shared modules read the prefix, the program and the output folder at call time.
e2e.PREFIX = PREFIX
e2e.PROGRAM_FILES = PROGRAM_FILES
e2e.SETUP_EXE = SETUP_EXE
e2e.OUT = OUT
unattended.OUT = OUT


# --- the machine --------------------------------------------------------------------------------

def wine_env():
    return dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")


def wine(*args, timeout=120):
    """A Wine tool in the test's prefix; its output as text (Wine's tools write the Japanese
    locale's code page to a pipe, whatever the Unix locale). `reg` reads and writes the
    program's own view of the registry."""
    if args and args[0] == "reg":
        args = width.reg(*args[1:])
    done = subprocess.run([e2e.WINE, *args], capture_output=True, env=wine_env(), timeout=timeout)
    return done.returncode, done.stdout.decode("cp932", "replace")


def windows_path(path: Path) -> str:
    """Where a host path of the prefix's drive C: or of the fault drive lies for Windows."""
    for root, letter in ((DRIVE_C, "C:"), (FAULT_DRIVE, "F:")):
        try:
            rest = path.relative_to(root)
        except ValueError:
            continue
        return letter + "\\" + str(rest).replace("/", "\\") if str(rest) != "." else letter + "\\"
    return e2e.wine_path(path)


def host_path(windows: str) -> Path:
    drive, rest = windows[:2].upper(), windows[3:].replace("\\", "/")
    return {"C:": DRIVE_C, "F:": FAULT_DRIVE}[drive] / rest


def restart_wine():
    """The prefix's restart: Wine carries out the pending renames and deletes as it starts."""
    wine("wineboot", "-r")


def pending_operations():
    """The pending renames and deletes as `reg query` lists them: [(from, to)], `to` empty for a
    delete, the "\\??\\" prefix and the replace mark "!" taken off. reg shows the multi-string's
    strings joined by "\\0" (the paths here hold no "\\0" of their own)."""
    found = e2e.reg_value(SESSION_MANAGER, PENDING)
    if not found or found[0] != "REG_MULTI_SZ":
        return []
    strings = found[1].split("\\0")
    pairs = []
    for i in range(0, len(strings) - 1, 2):
        if not strings[i]:
            break
        pairs.append(tuple(s.lstrip("!").removeprefix("\\??\\") for s in strings[i:i + 2]))
    return pairs


def forget_pending():
    wine("reg", "delete", SESSION_MANAGER, "/v", PENDING, "/f")


def same_path(a: str, b: str) -> bool:
    return a.rstrip("\\").lower() == b.rstrip("\\").lower()


def entry_key(name: str) -> str:
    return UNINSTALL + "\\" + name


def entries_without_record():
    """Our uninstall entries (those that start our uninstaller) whose record is not there."""
    _, out = wine("reg", "query", UNINSTALL)
    broken = []
    for key in (line.strip() for line in out.splitlines()):
        if not key.upper().startswith("HKEY_LOCAL_MACHINE\\") or key.upper().endswith("UNINSTALL"):
            continue
        command = e2e.reg_value(key, "UninstallString")
        if not command or width.UNINSTALLER not in command[1].upper():
            continue
        args = e2e.split_command(command[1])
        if len(args) < 2 or not host_path(args[1]).exists():
            broken.append((key, command[1]))
    return broken


def kaede_ini() -> str:
    path = DRIVE_C / "windows" / "KAEDE07.INI"
    return path.read_bytes().decode("cp932") if path.exists() else ""


def sha256sums(paths):
    """{path: digest} as sha256sum computes them."""
    paths = [str(p) for p in paths]
    if not paths:
        return {}
    out = subprocess.run(["sha256sum", "--", *paths], capture_output=True, text=True).stdout
    sums = {}
    for line in out.splitlines():
        digest, name = line.split("  ", 1)
        sums[Path(name)] = digest
    return sums


def files_below(folder: Path):
    return sorted(p for p in folder.rglob("*") if p.is_file()) if folder.exists() else []


def check_destination(case: str, folder: Path, sources: dict):
    """Every file at the destination is whole: its bytes are those of its source, it is not
    empty unless its source is, and no temporary copy lies there.
    `sources`: installed name -> source path. Returns the names found."""
    found = files_below(folder)
    sums = sha256sums(found + list(sources.values()))
    temporaries = [p.name for p in found if TEMPORARY.search(p.name)]
    check(f"{case}: no temporary copy is left at the destination", not temporaries, temporaries)
    wrong = []
    for path in found:
        if TEMPORARY.search(path.name) or path.name.upper() == "UNSETUP.INI":
            continue
        source = sources.get(path.relative_to(folder).as_posix())
        if source is None or sums.get(path) != sums.get(source):
            wrong.append(path.relative_to(folder).as_posix())
    check(f"{case}: every file at the destination equals its source (sha256sum)", not wrong, wrong)
    empty = [p.name for p in found if p.stat().st_size == 0 and p.name not in
             {n for n, s in sources.items() if s.stat().st_size == 0}]
    check(f"{case}: no empty file at the destination", not empty, empty)
    return {p.relative_to(folder).as_posix() for p in found}


def check_entries(case: str):
    """What every case leaves: no entry without its record, and no uninstaller copy left half
    made in the Windows folder."""
    broken = entries_without_record()
    check(f"{case}: no uninstall entry points at a missing record", not broken, broken)
    staged = [p.name for p in (DRIVE_C / "windows").iterdir()
              if p.is_file() and TEMPORARY.search(p.name)]
    check(f"{case}: no temporary file is left in the Windows folder", not staged, staged)


# --- the programs -------------------------------------------------------------------------------

class Session(unattended.Run):
    """A run of SETUP.EXE or the uninstaller whose boxes are answered in the order they come; the
    captions of every box it showed are kept in that order."""

    def __init__(self, display, command, cwd=None, dialog=None):
        super().__init__(display, command, cwd)
        self.dialog_title = dialog
        self.order = []  # (window, caption) as they came
        self.answered = set()
        self.dialogs = set()
        self.stuck = False  # a box awaited did not come: the program waits for something else

    def note(self):
        windows = self.display.windows()
        for w, name in windows.items():
            if w not in self.before and w not in dict(self.order):
                self.order.append((w, name))
            if name == self.dialog_title:
                self.dialogs.add(w)  # it had the program's caption before the script's title
        return windows

    def boxes(self):
        """The captions of the boxes shown so far (not the dialog, not the backdrop)."""
        return [name for w, name in self.order if w not in self.dialogs
                and not name.startswith("Kaede Installer Version")]

    def wait_dialog(self):
        """The main dialog, titled as the script or the record says."""
        pattern = f"^{re.escape(self.dialog_title)}$"

        def shown():
            self.note()
            return [w for w in self.display.find(pattern)
                    if e2e.is_dialog_size(self.display.geometry(w))]

        found = wait_for(lambda: shown() or self.proc.poll() is not None, 40)
        return found[0] if isinstance(found, list) else None

    def start_run(self, name):
        """Waits for the dialog and presses its start button (Alt+S)."""
        dialog = self.wait_dialog()
        if not check(f"{name}: the dialog appears", dialog, self.display.described()):
            self.display.screenshot(f"{name}-no-dialog.png")
            self.stuck = True
            return False
        time.sleep(0.5)
        self.display.keys(dialog, "alt+s")
        return True

    def answer(self, caption, keys, shot=None, timeout=40, before=None):
        """Waits for the box `caption`, keeps a screenshot, calls `before` (what the user does
        before answering), presses `keys`. False when the box did not come: the program ended,
        or another box stays up instead."""
        end = time.monotonic() + timeout
        box = None
        others = {}  # another box that stays: the one awaited is not coming
        while box is None and time.monotonic() < end:
            windows = self.note()
            box = next((w for w, name in windows.items()
                        if name == caption and w not in self.answered), None)
            for w, name in windows.items():
                if w not in self.before and w not in self.answered and name != caption \
                        and name != self.dialog_title \
                        and not name.startswith("Kaede Installer Version"):
                    others.setdefault(w, time.monotonic())
            if box is None:
                if self.proc.poll() is not None or any(
                        time.monotonic() - t > 3 for w, t in others.items() if w in windows):
                    break
                time.sleep(0.1)
        if box is None:
            self.display.screenshot(f"missing-{caption}.png")
            self.stuck = self.proc.poll() is None
            return False
        time.sleep(0.4)
        if shot:
            self.display.screenshot(shot)
        if before:
            before()
        self.display.keys(box, *keys)
        self.answered.add(box)
        wait_for(lambda: box not in self.display.windows(), 5)
        return True

    def end(self, timeout=60):
        """The whole exit code, every window meanwhile noted."""
        end = time.monotonic() + (3 if self.stuck else timeout)
        while self.proc.poll() is None and time.monotonic() < end:
            self.note()
            time.sleep(0.05)
        code = self.watch(0)
        self.kill()
        if code is None:
            end_programs()
        return code


def end_programs():
    """Ends SETUP.EXE and uninstaller processes this test started in its prefix (a run that did
    not end would hold the single-setup lock against the next case), by their process ids."""
    mine = f"WINEPREFIX={PREFIX}".encode()
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            environ = (proc / "environ").read_bytes().split(b"\0")
            command = (proc / "cmdline").read_bytes().upper()
        except OSError:
            continue
        if mine in environ and (b"SETUP.EXE" in command or width.UNINSTALLER.encode() in command):
            try:
                os.kill(int(proc.name), 9)
            except OSError:
                pass


def exe(path: Path) -> str:
    return f'"{e2e.wine_path(path)}"'


def log_file(name: str):
    """The log's path for /LOG= and where it lies here; an earlier one is removed."""
    host = DRIVE_C / "faultlogs" / f"{name}.log"
    host.parent.mkdir(parents=True, exist_ok=True)
    host.unlink(missing_ok=True)
    return f"C:\\faultlogs\\{name}.log", host


def read_log(host: Path) -> str:
    if not host.exists():
        return ""
    shutil.copy(host, OUT / host.name)
    return host.read_text(encoding="utf-8", errors="replace")


def setup_command(disk: Path, target: str, log: str, *switches) -> str:
    # /D= last: a path with blanks runs to the end of the line.
    return " ".join([exe(disk / "SETUP.EXE"), *switches, f"/LOG={log}", f"/D={target}"])


def silent(display, disk: Path, target: str, name: str, *switches):
    """SETUP.EXE /S: the exit code, the windows it showed, the log."""
    log, host = log_file(name)
    run = Session(display, setup_command(disk, target, log, "/S", *switches), cwd=disk)
    code = run.end(120)
    return code, [name for _, name in run.order], read_log(host)


class Hold:
    """hold_open.exe keeping a file open with no sharing, until let go."""

    def __init__(self, path: Path):
        self.path = path
        self.proc = subprocess.Popen([e2e.WINE, str(HOLD_OPEN), windows_path(path)],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=wine_env())
        # Its first line says whether the file is held; a program that never says so fails.
        ready, _, _ = select.select([self.proc.stdout], [], [], 30)
        self.line = self.proc.stdout.readline().decode("ascii", "replace").strip() \
            if ready else "no answer from hold_open"

    @property
    def held(self):
        return self.line == "held"

    def let_go(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"\n")
                self.proc.stdin.close()
            except OSError:
                pass
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.let_go()


# --- the packages -------------------------------------------------------------------------------

class Disk:
    """A setup disk: DISK1 with SETUP.EXE, its script and the sources it names."""

    def __init__(self, folder: Path, title: str, entry: str, program_id: str, make_folders=()):
        self.folder = e2e.fresh_folder(folder)
        self.disk = self.folder / "DISK1"
        self.disk.mkdir()
        self.title, self.entry, self.program_id = title, entry, program_id
        self.unsetup_title = title + " 削除"
        self.make_folders = list(make_folders)
        self.names = []

    def sections(self):
        return [
            ("Title", [("Setup", self.title), ("UnSetup", self.unsetup_title),
                       ("UnSetupKey", self.entry)]),
            ("Extend", [("SetupSpeed", "1")]),
            ("DefaultFolder", [("Folder", "(Prg)\\" + self.entry)]),
            ("ProgramID", [("ID", self.program_id), ("Version", "1.0")]),
            ("MakeFolder", [(f"Folder{n}", v) for n, v in enumerate(self.make_folders, 1)]),
            ("CopyFile", [(f"File{n}", f"(App)\\{name}") for n, name in enumerate(self.names, 1)]),
        ]

    def write(self, files: dict, year: int):
        """The sources (name -> bytes), dated 1 January of `year`, and the script."""
        self.names = list(files)
        stamp = time.mktime((year, 1, 1, 12, 0, 0, 0, 0, -1))
        for name, data in files.items():
            path = self.disk / name
            path.write_bytes(data)
            os.utime(path, (stamp, stamp))
        setup_package.write_script(self.disk / "SETUP.INI", self.sections())
        shutil.copy(SETUP_EXE, self.disk / "SETUP.EXE")
        return self

    def sources(self):
        return {name: self.disk / name for name in self.names}


def generation(name: str, n: int, size: int = 4000) -> bytes:
    head = f"{name} generation {n}\r\n".encode("ascii")
    return head + hashlib.sha256(head).digest() * (size // 32)


def entry_command(entry: str):
    found = e2e.reg_value(entry_key(entry), "UninstallString")
    return found[1] if found else None


# --- the cases ----------------------------------------------------------------------------------

def full_disk(display):
    """The files do not fit: the ones that do arrive whole, the rest not at all, and nothing is
    registered for an uninstall that could not be recorded."""
    if os.geteuid() != 0:
        check("full disk: root is needed to mount the small drive", False, os.geteuid())
        return
    drive = PREFIX / "dosdevices" / "f:"
    FAULT_DRIVE.mkdir(parents=True, exist_ok=True)
    subprocess.run(["umount", str(FAULT_DRIVE)], capture_output=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=6m", "tmpfs",
                              str(FAULT_DRIVE)], capture_output=True, text=True)
    if not check("full disk: a 6 MB drive is mounted", mounted.returncode == 0, mounted.stderr):
        return
    try:
        if drive.is_symlink() or drive.exists():
            drive.unlink()
        drive.symlink_to(FAULT_DRIVE)
        stat = os.statvfs(FAULT_DRIVE)
        free = stat.f_bavail * stat.f_frsize
        unit = stat.f_frsize

        def taken(size):
            return -(-size // unit) * unit

        # What fits is copied and fills the drive to its last unit, so that the record cannot
        # be written either; the 4 MB file can never fit after the first two.
        files = {"A.TXT": generation("A.TXT", 1, 1000), "BIG.DAT": os.urandom(3_000_000),
                 "TOO.DAT": os.urandom(4_000_000)}
        fill = free - taken(len(files["A.TXT"])) - taken(len(files["BIG.DAT"])) - 100
        files["FILL.DAT"] = os.urandom(fill)
        disk = Disk(OUT / "full", "Fault 満杯 セットアップ", "Fault Full Disk", "FAULTFULL")
        disk.write(files, 2020)
        target = FAULT_DRIVE / "Fault Test" / "App"
        log, log_host = log_file("full")
        run = Session(display, setup_command(disk.disk, "F:\\Fault Test\\App", log),
                      cwd=disk.disk, dialog=disk.title)
        if run.start_run("full disk"):
            check("full disk: the free-space question comes; answered Yes",
                  run.answer("空き容量不足", ["y"], "full-low-space.png"))
            run.answer("フォルダ作成", ["y"])
            check("full disk: the failures are offered (警告); answered No",
                  run.answer("警告", ["n"], "full-failures.png", timeout=90))
            check("full disk: then a notice (警告) in place of the completion",
                  run.answer("警告", ["Return"], "full-record-notice.png"))
        code = run.end(60)
        text = read_log(log_host)
        check("full disk: exit code 1603", code == 1603, code)
        check("full disk: the boxes were the space, the folder, the failures and the notice",
              run.boxes() == ["空き容量不足", "フォルダ作成", "警告", "警告"], run.boxes())
        check("full disk: no completion box", "完了" not in run.boxes(), run.boxes())
        check("full disk: the log tells the notice and where the files are",
              re.search(r"notice: uninstall record not written: F:\\Fault Test\\App\\? \[user\]",
                        text), text[-600:])
        check("full disk: the log names the file that did not fit",
              re.search(r"file: .*TOO\.DAT -> F:\\Fault Test\\App\\TOO\.DAT: .*failed", text))
        names = check_destination("full disk", target, disk.sources())
        check("full disk: the files that fit are there, the one that did not is not",
              {"A.TXT", "BIG.DAT", "FILL.DAT"} <= names and "TOO.DAT" not in names, sorted(names))
        check("full disk: no record at the destination", "UNSETUP.INI" not in names, sorted(names))
        check("full disk: no system uninstall entry (reg query)",
              not e2e.reg_key_exists(entry_key(disk.entry)))
        check("full disk: no KAEDE07.INI section", f"[{disk.program_id}]" not in kaede_ini(),
              kaede_ini())
        check_entries("full disk")
    finally:
        if drive.is_symlink():
            drive.unlink()
        subprocess.run(["umount", str(FAULT_DRIVE)], capture_output=True)


def in_use(display):
    """Re-installs while an installed file is held: Retry, Ignore, /S. Returns the disk."""
    disk = Disk(OUT / "in-use", "Fault 使用中 セットアップ", "Fault InUse", "FAULTINUSE")
    target_windows = width.program_files() + "\\Fault InUse"
    target = PROGRAM_FILES / "Fault InUse"
    if target.exists():
        shutil.rmtree(target)
    held = target / "TOOL.DAT"
    held_windows = target_windows + "\\TOOL.DAT"

    def package(n):
        return disk.write({"TOOL.DAT": generation("TOOL.DAT", n), "OTHER.TXT":
                           generation("OTHER.TXT", n, 200)}, 2019 + n)

    package(1)
    code, windows, _ = silent(display, disk.disk, target_windows, "in-use-1")
    check("in use: the first install ends with 0", code == 0 and held.exists(), code)

    # (a) Retry once the program has let go: replaced now, the run goes on.
    package(2)
    forget_pending()
    with Hold(held) as hold:
        check("in use: hold_open holds the installed file", hold.held, hold.line)
        log, log_host = log_file("in-use-retry")
        run = Session(display, setup_command(disk.disk, target_windows, log), cwd=disk.disk,
                      dialog=disk.title)
        if run.start_run("in use, retry"):
            check("in use: a box ファイル使用中 comes",
                  run.answer("ファイル使用中", ["r"], "in-use-box.png", before=hold.let_go))
            run.answer("完了", ["Return"], "in-use-retry-complete.png")
        code = run.end(60)
    text = read_log(log_host)
    check("in use, retry: exit code 0", code == 0, code)
    check("in use, retry: the boxes were the file in use, then the completion",
          run.boxes() == ["ファイル使用中", "完了"], run.boxes())
    check("in use, retry: the log names the file and the answer",
          f"question: file in use: {held_windows} -> retry [user]" in text, text[-600:])
    check("in use, retry: the file is replaced now", held.read_bytes() == generation("TOOL.DAT", 2))
    check_destination("in use, retry", target, disk.sources())
    check("in use, retry: nothing waits for a restart", not pending_operations(),
          pending_operations())

    # (b) Ignore: the new file waits beside the old one for the restart.
    package(3)
    with Hold(held) as hold:
        log, log_host = log_file("in-use-ignore")
        run = Session(display, setup_command(disk.disk, target_windows, log), cwd=disk.disk,
                      dialog=disk.title)
        if run.start_run("in use, ignore"):
            run.answer("ファイル使用中", ["i"], "in-use-box-2.png")
            run.answer("完了", ["Return"])
            check("in use, ignore: the system's restart question comes; answered No",
                  run.answer(RESTART_CAPTION, ["n"], "in-use-restart-question.png"),
                  run.boxes())
            check("in use, ignore: then the notice that a restart completes the setup",
                  run.answer("情報", ["Return"], "in-use-restart-notice.png"))
        code = run.end(60)
        text = read_log(log_host)
        check("in use, ignore: exit code 3010", code == 3010, code)
        check("in use, ignore: the log names the file and the answer",
              f"question: file in use: {held_windows} -> ignore [user]" in text, text[-600:])
        check("in use, ignore: the log records the No to the restart question",
              "question: restart Windows now -> no [user]" in text, text[-300:])
        check("in use, ignore: the log tells the notice",
              "notice: a restart completes the setup [user]" in text, text[-300:])
        check("in use, ignore: the held file keeps its old content",
              held.read_bytes() == generation("TOOL.DAT", 2))
        beside = [p for p in files_below(target) if TEMPORARY.search(p.name)]
        check("in use, ignore: the new file lies beside it under a temporary name (sha256sum)",
              len(beside) == 1 and sha256sums(beside)[beside[0]] ==
              hashlib.sha256(generation("TOOL.DAT", 3)).hexdigest(), beside)
        pending = pending_operations()
        check("in use, ignore: PendingFileRenameOperations holds temporary -> installed name",
              len(beside) == 1 and len(pending) == 1 and
              same_path(pending[0][0], windows_path(beside[0])) and
              same_path(pending[0][1], held_windows), pending)
        check("in use, ignore: the other file is replaced now",
              (target / "OTHER.TXT").read_bytes() == generation("OTHER.TXT", 3, 200))
        check("in use, ignore: the entry and its record are there",
              e2e.reg_key_exists(entry_key(disk.entry)) and (target / "UNSETUP.INI").exists())
    restart_wine()
    check("in use, ignore: after the restart the installed file has the new content",
          held.read_bytes() == generation("TOOL.DAT", 3))
    check("in use, ignore: after the restart nothing is pending and no temporary is left",
          not pending_operations() and
          not [p for p in files_below(target) if TEMPORARY.search(p.name)], pending_operations())

    # Abort: the run ends as its abort button ends it, and the held file stays as it was.
    package(4)
    with Hold(held):
        log, log_host = log_file("in-use-abort")
        run = Session(display, setup_command(disk.disk, target_windows, log), cwd=disk.disk,
                      dialog=disk.title)
        if run.start_run("in use, abort"):
            check("in use, abort: the box comes; Abort",
                  run.answer("ファイル使用中", ["a"]), run.boxes())
        code = run.end(60)
        text = read_log(log_host)
        check("in use, abort: exit code 1602 after the box alone",
              code == 1602 and run.boxes() == ["ファイル使用中"], (code, run.boxes()))
        check("in use, abort: the log names the file and the answer",
              f"question: file in use: {held_windows} -> abort [user]" in text, text[-600:])
        check("in use, abort: the held file is untouched and nothing waits for a restart",
              held.read_bytes() == generation("TOOL.DAT", 3) and not pending_operations(),
              pending_operations())
        check_destination("in use, abort", target, {"TOOL.DAT": target / "TOOL.DAT",
                                                    "OTHER.TXT": target / "OTHER.TXT"})

    # /S: nobody to ask; the same as Ignore, told by the exit code and the log.
    package(5)
    with Hold(held):
        code, windows, text = silent(display, disk.disk, target_windows, "in-use-silent")
        pending = pending_operations()
    check("in use, /S: exit code 3010 and no window", code == 3010 and not windows,
          (code, windows))
    check("in use, /S: the pending rename is there",
          len(pending) == 1 and TEMPORARY.search(pending[0][0].rsplit("\\", 1)[-1])
          and same_path(pending[0][1], held_windows), pending)
    check("in use, /S: the log names the file, answered by the policy",
          f"question: file in use: {held_windows} -> ignore [policy]" in text, text[-600:])
    check("in use, /S: the log ends with the exit code 3010",
          text.rstrip().endswith("exit code 3010 (success, restart needed)"), text[-200:])
    restart_wine()
    check("in use, /S: after the restart the installed file has the new content",
          held.read_bytes() == generation("TOOL.DAT", 5))
    check_destination("in use, /S", target, disk.sources())
    check_entries("in use")
    return disk


def uninstall_in_use(display, disk):
    """The uninstall with an installed file held: the file and its folder go at the restart."""
    target_windows = width.program_files() + "\\Fault InUse"
    target = PROGRAM_FILES / "Fault InUse"
    held = target / "TOOL.DAT"
    command = entry_command(disk.entry)
    if not check("uninstall in use: the entry holds the command", command):
        return
    forget_pending()
    with Hold(held) as hold:
        check("uninstall in use: hold_open holds the installed file", hold.held, hold.line)
        log, log_host = log_file("uninstall-in-use")
        run = Session(display, f"{command} /LOG={log}", dialog=disk.unsetup_title)
        if run.start_run("uninstall in use"):
            check("uninstall in use: a notice (情報) that a restart finishes the uninstall",
                  run.answer("情報", ["Return"], "uninstall-restart-notice.png", timeout=60))
        code = run.end(60)
        text = read_log(log_host)
        pending = pending_operations()
        left = sorted(p.relative_to(target).as_posix() for p in target.rglob("*")) \
            if target.exists() else []
        check("uninstall in use: exit code 3010", code == 3010, code)
        check("uninstall in use: the notice was the only box", run.boxes() == ["情報"],
              run.boxes())
        check("uninstall in use: the log tells the notice",
              "notice: a restart completes the uninstall [user]" in text, text[-600:])
        # A deletion is a name followed by an empty string.
        check("uninstall in use: the file, then its folder, are to be deleted at the restart",
              len(pending) == 2 and same_path(pending[0][0], target_windows + "\\TOOL.DAT")
              and same_path(pending[1][0], target_windows)
              and pending[0][1] == pending[1][1] == "", pending)
        check("uninstall in use: everything else is removed now", left == ["TOOL.DAT"], left)
        check("uninstall in use: the system entry is removed",
              not e2e.reg_key_exists(entry_key(disk.entry)))
        check("uninstall in use: the KAEDE07.INI section is removed",
              f"[{disk.program_id}]" not in kaede_ini())
    restart_wine()
    check("uninstall in use: after the restart the file and its folder are gone",
          not target.exists(), files_below(target))
    check("uninstall in use: nothing is pending after the restart", not pending_operations(),
          pending_operations())
    check_entries("uninstall in use")


def read_only(display):
    """A read-only older file at the destination is replaced."""
    disk = Disk(OUT / "read-only", "Fault 読取専用 セットアップ", "Fault ReadOnly", "FAULTRO")
    target_windows = width.program_files() + "\\Fault ReadOnly"
    target = PROGRAM_FILES / "Fault ReadOnly"
    if target.exists():
        shutil.rmtree(target)
    disk.write({"R.TXT": generation("R.TXT", 1)}, 2020)
    code, _, _ = silent(display, disk.disk, target_windows, "read-only-1")
    installed = target / "R.TXT"
    os.chmod(installed, 0o444)
    _, attrib = wine("cmd", "/c", "attrib", windows_path(installed))
    check("read-only: Wine sees the installed file read-only (attrib)",
          code == 0 and re.match(r"^[A-Z ]*R[A-Z ]*[A-Za-z]:\\", attrib), (code, attrib))
    disk.write({"R.TXT": generation("R.TXT", 2)}, 2021)
    code, windows, text = silent(display, disk.disk, target_windows, "read-only-2")
    check("read-only: the re-install ends with 0", code == 0, (code, text[-300:]))
    check("read-only: the older read-only file is replaced",
          installed.read_bytes() == generation("R.TXT", 2)
          and re.search(r"R\.TXT: replaced \(older\): ok", text), text[-300:])
    check_destination("read-only", target, disk.sources())
    command = e2e.reg_value(entry_key(disk.entry), "QuietUninstallString")
    if command:
        Session(display, command[1]).end(60)
    check_entries("read-only")


def checksum_list(disk: Path):
    """SHA256.SUM in sha256sum's form, for every file of the disk but itself."""
    names = sorted(p.name for p in disk.iterdir() if p.is_file() and p.name != "SHA256.SUM")
    lines = [f"{hashlib.sha256((disk / n).read_bytes()).hexdigest()}  {n}\n" for n in names]
    (disk / "SHA256.SUM").write_text("".join(lines), encoding="utf-8")


def damaged_disk():
    """A disk set with its checksum list, by KaedeDisk build when it is there."""
    files = {"GOOD1.TXT": generation("GOOD1.TXT", 1, 300),
             "DAMAGED.DAT": os.urandom(20000), "GOOD2.TXT": generation("GOOD2.TXT", 1, 300)}
    disk = Disk(OUT / "damaged", "Fault 破損 セットアップ", "Fault Damaged", "FAULTDMG")
    disk.write(files, 2020)
    how = "written by the test"
    if KAEDEDISK.exists():
        plain = disk.folder / "files"
        plain.mkdir()
        for name in files:
            shutil.copy(disk.disk / name, plain / name)
        out = disk.folder / "set"
        built = subprocess.run([str(KAEDEDISK), "build", str(disk.disk / "SETUP.INI"), "--files",
                                str(plain), "--setup", str(SETUP_EXE), "--out", str(out)],
                               capture_output=True, text=True)
        if built.returncode == 0 and (out / "DISK1" / "SHA256.SUM").exists():
            disk.disk = out / "DISK1"
            how = "written by KaedeDisk build"
        else:
            print(f"     (KaedeDisk build gave no SHA256.SUM: {built.stderr.strip()[:200]})")
    if how == "written by the test":
        checksum_list(disk.disk)
    checked = subprocess.run(["sha256sum", "-c", "SHA256.SUM"], cwd=disk.disk,
                             capture_output=True, text=True)
    check(f"damaged: the disk's list ({how}) checks with sha256sum -c", checked.returncode == 0,
          checked.stdout + checked.stderr)
    return disk


def flip(path: Path):
    data = bytearray(path.read_bytes())
    data[1000] ^= 0xFF
    path.write_bytes(bytes(data))


def damaged(display):
    """A source whose bytes are not those its disk lists."""
    disk = damaged_disk()
    source = disk.disk / "DAMAGED.DAT"
    good = source.read_bytes()
    stamp = source.stat().st_mtime
    bad_digest = hashlib.sha256(bytes(b ^ 0xFF if i == 1000 else b
                                      for i, b in enumerate(good))).hexdigest()
    target_windows = width.program_files() + "\\Fault Damaged"
    target = PROGRAM_FILES / "Fault Damaged"
    source_windows = e2e.wine_path(source)

    def nowhere_damaged(case):
        found = files_below(target)
        sums = sha256sums(found)
        check(f"{case}: the damaged bytes are nowhere at the destination (sha256sum)",
              bad_digest not in sums.values(), sorted(p.name for p in found))

    def restore():
        source.write_bytes(good)
        os.utime(source, (stamp, stamp))

    sources = {n: disk.disk / n for n in ("GOOD1.TXT", "DAMAGED.DAT", "GOOD2.TXT")}
    for answer in ("cancel", "silent", "retry"):
        if target.exists():
            shutil.rmtree(target)
        flip(source)
        os.utime(source, (stamp, stamp))
        case = f"damaged, {answer}"
        if answer == "silent":
            code, windows, text = silent(display, disk.disk, target_windows, "damaged-silent")
            check(f"{case}: exit code 1603 and no window", code == 1603 and not windows,
                  (code, windows))
            check(f"{case}: the log names the damaged file",
                  re.search(r"damaged.*DAMAGED\.DAT", text, re.IGNORECASE), text[-600:])
            check(f"{case}: the policy answers the question",
                  re.search(r"question: damaged source file: .*DAMAGED\.DAT -> abort \[policy\]",
                            text), text[-600:])
        else:
            log, log_host = log_file(f"damaged-{answer}")
            run = Session(display, setup_command(disk.disk, target_windows, log), cwd=disk.disk,
                          dialog=disk.title)
            if run.start_run(case):
                run.answer("フォルダ作成", ["y"])
                if answer == "cancel":
                    check(f"{case}: a box ファイル破損 comes; Cancel",
                          run.answer("ファイル破損", ["Escape"], "damaged-box.png"), run.boxes())
                    # As when the next disk is refused: the run cannot go on.
                    run.answer("セットアップ中止", ["Return"], "damaged-cancelled.png")
                else:
                    check(f"{case}: a box ファイル破損 comes; Retry after the good file is back",
                          run.answer("ファイル破損", ["r"], "damaged-box-retry.png",
                                     before=restore), run.boxes())
                    run.answer("完了", ["Return"])
            code = run.end(60)
            text = read_log(log_host)
            wanted = 1602 if answer == "cancel" else 0
            check(f"{case}: exit code {wanted}", code == wanted, code)
            boxes = ["フォルダ作成", "ファイル破損"] + (
                ["セットアップ中止"] if answer == "cancel" else ["完了"])
            check(f"{case}: the boxes", run.boxes() == boxes, run.boxes())
            said = "(abort|no)" if answer == "cancel" else "retry"
            check(f"{case}: the log names the source and the answer",
                  re.search(r"question: damaged source file: " + re.escape(source_windows) +
                            r" -> " + said + r" \[user\]", text, re.IGNORECASE), text[-600:])
        nowhere_damaged(case)
        check_destination(case, target, sources)
        if answer == "retry":
            check(f"{case}: every file is installed", len(files_below(target)) == 4,
                  files_below(target))
        else:
            check(f"{case}: nothing is registered for an uninstall",
                  not e2e.reg_key_exists(entry_key(disk.entry)))
        check_entries(case)
        restore()
    command = e2e.reg_value(entry_key(disk.entry), "QuietUninstallString")
    if command:
        Session(display, command[1]).end(60)


def already_gone(display):
    """What is already gone counts as done."""
    top = DRIVE_C / "Fault Test"
    if top.exists():
        shutil.rmtree(top)
    disk = Disk(OUT / "gone", "Fault 消去済 セットアップ", "Fault Gone", "FAULTGONE",
                make_folders=["(App)"])
    disk.write({"KEEP.TXT": generation("KEEP.TXT", 1, 100)}, 2020)
    code, _, _ = silent(display, disk.disk, "C:\\Fault Test\\Deep\\App", "gone-install")
    check("gone: the install into a new C:\\Fault Test\\Deep\\App ends with 0",
          code == 0 and (top / "Deep" / "App" / "KEEP.TXT").exists(), code)
    command = entry_command(disk.entry)
    if not check("gone: the entry holds the command", command):
        return
    log, log_host = log_file("gone-uninstall")
    run = Session(display, f"{command} /LOG={log}", dialog=disk.unsetup_title)
    if run.start_run("gone"):
        run.answer("完了", ["Return"], "gone-complete.png", timeout=60)
    code = run.end(60)
    check("gone: the uninstall ends with 0", code == 0, (code, read_log(log_host)[-600:]))
    check("gone: no failure question, only the completion", run.boxes() == ["完了"], run.boxes())
    check("gone: C:\\Fault Test\\ and C:\\Fault Test\\Deep\\ (the install made them) are gone",
          not top.exists(), files_below(top))

    parent = DRIVE_C / "Fault Parent"
    if parent.exists():
        shutil.rmtree(parent)
    parent.mkdir()
    other = Disk(OUT / "gone-parent", "Fault 親 セットアップ", "Fault Parent", "FAULTPARENT",
                 make_folders=["(App)"])
    other.write({"KEEP.TXT": generation("KEEP.TXT", 1, 100)}, 2020)
    code, _, _ = silent(display, other.disk, "C:\\Fault Parent\\Sub\\App", "parent-install")
    quiet = e2e.reg_value(entry_key(other.entry), "QuietUninstallString")
    if check("gone: an install below an existing parent ends with 0", code == 0 and quiet, code):
        code = Session(display, quiet[1]).end(60)
    check("gone: its uninstall removes what it made and leaves the parent that was there",
          code == 0 and parent.is_dir() and not (parent / "Sub").exists(),
          (code, sorted(p.name for p in parent.rglob("*")) if parent.exists() else "no parent"))

    # The same uninstall again: nothing to do, and it says so.
    log, log_host = log_file("gone-again")
    run = Session(display, f"{command} /LOG={log}", dialog=NO_RECORD_TITLE)
    check("gone, again: a notice (情報) that it is already uninstalled",
          run.answer("情報", ["Return"], "gone-already.png"))
    code = run.end(30)
    text = read_log(log_host)
    check("gone, again: exit code 0 and no other box", code == 0 and run.boxes() == ["情報"],
          (code, run.boxes()))
    check("gone, again: the log tells the notice",
          re.search(r"notice: already uninstalled: .*UNSETUP\.INI \[user\]", text), text[-400:])

    # An entry left pointing at the missing record, as the install would have written it.
    stale = "Fault Stale"
    record = "C:\\Fault Gone\\App\\UNSETUP.INI"
    stale_command = f'"{width.uninstaller()}" "{record}"'
    for answer, keys in (("no", ["n"]), ("yes", ["y"])):
        wine("reg", "add", entry_key(stale), "/v", "DisplayName", "/d", stale, "/f")
        wine("reg", "add", entry_key(stale), "/v", "UninstallString", "/d", stale_command, "/f")
        log, log_host = log_file(f"stale-{answer}")
        run = Session(display, f"{stale_command} /LOG={log}", dialog=NO_RECORD_TITLE)
        notice = run.answer("情報", ["Return"])
        question = run.answer("確認", keys, f"stale-question-{answer}.png")
        code = run.end(30)
        text = read_log(log_host)
        check(f"stale entry, {answer}: the notice, then the question (確認)",
              notice and question and run.boxes() == ["情報", "確認"], run.boxes())
        check(f"stale entry, {answer}: exit code 0", code == 0, code)
        check(f"stale entry, {answer}: the log tells the answer",
              re.search(r"question: remove the entry left in the system's list: " + stale +
                        f" -> {answer} \\[user\\]", text), text[-400:])
        kept = e2e.reg_key_exists(entry_key(stale))
        check(f"stale entry, {answer}: the key is " + ("kept" if answer == "no" else "removed"),
              kept == (answer == "no"))
    wine("reg", "delete", entry_key(stale), "/f")
    check_entries("gone")


def forget_earlier_runs():
    """What an interrupted run of this test may have left in its prefix."""
    forget_pending()
    for name in ("Fault Full Disk", "Fault InUse", "Fault ReadOnly", "Fault Damaged",
                 "Fault Gone", "Fault Parent", "Fault Stale"):
        wine("reg", "delete", entry_key(name), "/f")
    for folder in (PROGRAM_FILES / "Fault InUse", PROGRAM_FILES / "Fault ReadOnly",
                   PROGRAM_FILES / "Fault Damaged", DRIVE_C / "Fault Test",
                   DRIVE_C / "Fault Parent"):
        if folder.exists():
            shutil.rmtree(folder)


def main():
    for needed in (SETUP_EXE, HOLD_OPEN):
        if not needed.exists():
            print(f"missing {needed}: cmake --preset {width.WIDTH} && cmake --build --preset {width.WIDTH}")
            print("0 passed, 1 failed")
            return 1
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.png"):
        old.unlink()
    started = time.monotonic()
    env = wine_env()
    subprocess.run([str(ROOT / "scripts" / "wine-run"), "--prepare"], env=env, check=True)
    # A program that lives as long as the test: the prefix's services start with it and stay,
    # instead of starting with each tool, inheriting the pipe whose end the test reads to and
    # outliving the tool by seconds.
    keeper_file = DRIVE_C / "faultlogs" / "keeper.txt"
    keeper_file.parent.mkdir(parents=True, exist_ok=True)
    keeper_file.write_bytes(b"")
    # It needs the display: the desktop process it starts serves every later window.
    display = e2e.Display()
    keeper_env = dict(display.env, WINEPREFIX=str(PREFIX), WINEDEBUG="-all")
    keeper = subprocess.Popen([e2e.WINE, str(HOLD_OPEN), windows_path(keeper_file)],
                              env=keeper_env,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    keeper.stdout.readline()  # "held": the services are up, started by it
    try:
        forget_earlier_runs()
        chosen = os.environ.get("FAULT_CASES", "")
        for case in (full_disk, in_use, read_only, damaged, already_gone):
            if chosen and case.__name__ not in chosen.split(","):
                continue
            began = time.monotonic()
            result = case(display)
            if case is in_use and result:
                uninstall_in_use(display, result)
            print(f"     ({case.__name__}: {time.monotonic() - began:.0f} s)", flush=True)
    finally:
        display.close()
        keeper.stdin.close()
        keeper.wait(30)
    passed = sum(e2e.RESULTS)
    print(f"({time.monotonic() - started:.0f} s; screenshots and logs in {OUT})")
    print(f"{passed} passed, {len(e2e.RESULTS) - passed} failed")
    return 0 if passed == len(e2e.RESULTS) else 1


if __name__ == "__main__":
    sys.exit(main())
