"""End-to-end test of SETUP.EXE's unattended runs under Wine, checked with tools we did not write.

- The two-disk test package, laid out as DISK1\\ and DISK2\\ as the disk builder makes it, is
  installed with /S /D=… /LOG=…: no window appears (xdotool finds none), the exit code is 0,
  every file arrives byte for byte, `reg query` reads the complete uninstall entry, the log
  names every file; then the entry's QuietUninstallString removes it all with exit code 0.
- /PASSIVE shows the dialog with its progress and ends by itself, with no box.
- The exit codes: 1618 (another setup runs), 1619 (no script), 1639 (a switch not understood,
  with its box only when not silent), 1603 (the second disk missing, the log naming the file and
  where it was looked for), 3010 (a script that asks for a restart, with /NORESTART); /? shows
  the usage.
- Melodan's own package built by KaedeDisk on 1.44 MB diskettes (DISK1\\, DISK2\\ … side by side,
  as they would be copied from the diskettes): SETUP.EXE leaves disk 1 more than half of its
  space, the set installs with /S (the later disks found beside the first), every program
  arrives byte for byte as built, and the quiet uninstall removes it.

Prints "N passed, M failed"."""

import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import screen_scale  # noqa: E402
import setup_package  # noqa: E402
import width  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "melodan_disk"))
import make_disk  # noqa: E402
import test_setup_e2e as e2e  # noqa: E402
from test_setup_e2e import check, wait_for  # noqa: E402

OUT = e2e.ROOT / "build" / ("e2e-unattended" + width.SUFFIX)
ENTRY_KEY = ("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
             + setup_package.ENTRY_NAME)
TARGET_WINDOWS = "C:\\Unattended Test\\Melodan E2E"
TARGET = e2e.PREFIX / "drive_c" / "Unattended Test" / "Melodan E2E"
LOG_WINDOWS = "C:\\unattended logs\\install run.log"
LOG = e2e.PREFIX / "drive_c" / "unattended logs" / "install run.log"
DISKETTE = 1_457_664  # bytes of a 1.44 MB diskette
DISKETTE_TARGET_WINDOWS = "C:\\Diskette Test\\Melodan"
DISKETTE_TARGET = e2e.PREFIX / "drive_c" / "Diskette Test" / "Melodan"
MELODAN_TITLE = "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ"


class Run:
    """One start of a program under Wine through the platform's own cmd and start /wait, so that
    its whole exit code is read (%ERRORLEVEL%; Wine hands a Unix parent only its low byte).
    Every window shown meanwhile is seen."""

    count = 0

    def __init__(self, display, command: str, cwd=None):
        self.display = display
        Run.count += 1
        batch = OUT / f"run{Run.count}.bat"
        lines = ["@echo off"]
        if cwd:
            lines.append(f'cd /d "{e2e.wine_path(Path(cwd))}"')
        lines += [f'start "" /wait {command}', "echo EXITCODE=%ERRORLEVEL%", ""]
        batch.write_bytes("\r\n".join(lines).encode("cp932"))
        env = dict(display.env, WINEPREFIX=str(e2e.PREFIX), WINEDEBUG="-all",
                   LANG="ja_JP.UTF-8")
        self.before = set(display.windows())
        self.seen = {}
        self.code = None
        self.proc = subprocess.Popen([e2e.WINE, "cmd", "/c", e2e.wine_path(batch)], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def watch(self, timeout):
        """Waits for the end, noting every new window; the exit code or None."""
        end = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < end:
            for w, name in self.display.windows().items():
                if w not in self.before:
                    self.seen[w] = name
            time.sleep(0.05)
        if self.proc.poll() is None:
            return None
        out = self.proc.stdout.read().decode("cp932", "replace")
        found = re.search(r"EXITCODE=(-?\d+)", out)
        self.code = int(found.group(1)) if found else None
        return self.code

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def exe(path: Path) -> str:
    return f'"{e2e.wine_path(path)}"'


def exported_entry():
    """The uninstall entry's values as `reg export` writes them (UTF-16): {name: (type, data)}."""
    target = OUT / "entry.reg"
    target.unlink(missing_ok=True)
    env = dict(e2e.os.environ, WINEPREFIX=str(e2e.PREFIX), WINEDEBUG="-all")
    subprocess.run([e2e.WINE, *width.reg("export", ENTRY_KEY, e2e.wine_path(target), "/y")],
                   capture_output=True, env=env)
    if not target.exists():
        return {}
    values = {}
    for line in target.read_bytes().decode("utf-16").splitlines():
        text = re.match(r'^"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"$', line)
        number = re.match(r'^"((?:[^"\\]|\\.)*)"=dword:([0-9a-fA-F]{8})$', line)
        if text:
            data = re.sub(r"\\(.)", r"\1", text.group(2))
            values[text.group(1)] = ("REG_SZ", data)
        elif number:
            values[number.group(1)] = ("REG_DWORD", hex(int(number.group(2), 16)))
    return values


def silent_install(display, package):
    if TARGET.parent.exists():
        shutil.rmtree(TARGET.parent)
    LOG.parent.mkdir(parents=True, exist_ok=True)
    LOG.unlink(missing_ok=True)
    run = Run(display, f"{exe(package.disk1 / 'SETUP.EXE')} /S /D={TARGET_WINDOWS} "
                       f'"/LOG={LOG_WINDOWS}"', cwd=package.disk1)
    rc = run.watch(120)
    run.kill()
    check("/S: the install ends with exit code 0", rc == 0, rc)
    check("/S: no window appears", not run.seen, run.seen)
    shutil.copy(LOG, OUT / "silent-install.log") if LOG.exists() else None
    _, files = e2e.tree(TARGET)
    for path, data in package.expected.items():
        got = files.get(path)
        check(f"/S: {path} arrives byte for byte", got == data,
              "missing" if got is None else f"{len(got)} bytes differ")

    log = LOG.read_text(encoding="utf-8") if LOG.exists() else ""
    check("/S: the log is UTF-8 text with the command line", "/S" in log and "started:" in log,
          log[:300])
    for path in package.expected:
        windows = TARGET_WINDOWS + "\\" + path.replace("/", "\\")
        check(f"/S: the log lists {path}",
              re.search(r"file: .* -> " + re.escape(windows) + r"( \(expanded\))?: .*: ok", log),
              windows)
    check("/S: the log names the second disk's folder",
          re.search(r"disk 2 taken from .*\\DISK2\\", log))
    check("/S: the log ends with the exit code", log.rstrip().endswith("exit code 0 (success)"),
          log[-200:])

    record = f"{TARGET_WINDOWS}\\UNSETUP.INI"
    uninstall = f'"{width.uninstaller()}" "{record}"'
    wanted = {
        "DisplayName": ("REG_SZ", setup_package.ENTRY_NAME),
        "UninstallString": ("REG_SZ", uninstall),
        "QuietUninstallString": ("REG_SZ", uninstall + " /S"),
        "DisplayIcon": ("REG_SZ", width.uninstaller()),  # the links point at a text
        "InstallLocation": ("REG_SZ", TARGET_WINDOWS + "\\"),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
        "DisplayVersion": ("REG_SZ", setup_package.VERSION),
        "Publisher": ("REG_SZ", setup_package.PUBLISHER),
    }
    exported = exported_entry()
    for name, value in wanted.items():
        got = exported.get(name)
        check(f"reg query: the entry's {name}", got is not None and
              (got[0], got[1].lower()) == (value[0], value[1].lower()), got)
    size = exported.get("EstimatedSize")
    kb = (sum(len(d) for d in package.expected.values()) + 1023) // 1024
    check("reg query: EstimatedSize in KB from the installed files",
          size is not None and size[0] == "REG_DWORD" and kb <= int(size[1], 16) <= kb + 2, size)
    return exported.get("QuietUninstallString")


def quiet_uninstall(display, command):
    run = Run(display, command)
    rc = run.watch(120)
    run.kill()
    check("QuietUninstallString: exit code 0", rc == 0, rc)
    check("QuietUninstallString: no window appears", not run.seen, run.seen)
    check("QuietUninstallString: the installed folder is gone", not TARGET.exists(),
          sorted(str(p) for p in TARGET.rglob("*")) if TARGET.exists() else "")
    check("QuietUninstallString: the entry is gone", not e2e.reg_key_exists(ENTRY_KEY))
    check("QuietUninstallString: the registry key the script listed is gone",
          not e2e.reg_key_exists("HKCU\\" + setup_package.REGISTRY_KEY))
    for place, name in setup_package.SHORTCUTS:
        links = list((e2e.PREFIX / "drive_c" / "users").rglob(name.rsplit("\\", 1)[-1] + ".lnk"))
        check(f"QuietUninstallString: the {place} link is gone", not links, links)


def passive_install(display, package):
    if TARGET.parent.exists():
        shutil.rmtree(TARGET.parent)
    run = Run(display, f"{exe(package.disk1 / 'SETUP.EXE')} /PASSIVE /D={TARGET_WINDOWS}",
              cwd=package.disk1)
    dialog = e2e.dialog_of(display, setup_package.SETUP_TITLE)
    check("/PASSIVE: the dialog shows the run", dialog, display.described())
    if dialog:
        shot = display.screenshot("passive-running.png")
        check("/PASSIVE: the backdrop is there", display.pixel(shot, 10, 700) in e2e.TEAL)
    rc = run.watch(120)
    run.kill()
    check("/PASSIVE: the program ends by itself with exit code 0", rc == 0, rc)
    # The dialog and the backdrop (its caption the installer's version) are all it shows.
    boxes = [name for name in run.seen.values() if name != setup_package.SETUP_TITLE
             and not name.startswith("Kaede Installer Version")]
    check("/PASSIVE: nobody is asked anything (no box)", not boxes, boxes)
    check("/PASSIVE: the files are installed",
          (TARGET / "LAST.TXT").exists() and (TARGET / "DISK2.TXT").exists())
    quiet = e2e.reg_value(ENTRY_KEY, "QuietUninstallString")
    if quiet:
        run = Run(display, quiet[1])
        run.watch(120)
        run.kill()


def exit_codes(display, package):
    bare = e2e.fresh_folder(OUT / "bare")
    shutil.copy(e2e.SETUP_EXE, bare)
    run = Run(display, f"{exe(bare / 'SETUP.EXE')} /S", cwd=bare)
    check("no script: exit code 1619", run.watch(60) == 1619, run.code)
    check("no script, /S: no window", not run.seen, run.seen)

    run = Run(display, f"{exe(bare / 'SETUP.EXE')} /S /X", cwd=bare)
    check("a switch not understood, /S: exit code 1639 without a box",
          run.watch(60) == 1639 and not run.seen, (run.proc.poll(), run.seen))
    run = Run(display, f"{exe(bare / 'SETUP.EXE')} /Bogus", cwd=bare)
    box = display.wait_window("^Kaede Installer$", 30)
    if box:
        display.screenshot("bad-switch.png")
        display.keys(box, "Return")
    check("a switch not understood, interactively: a box, then exit code 1639",
          box and run.watch(30) == 1639, run.code)
    run.kill()
    run = Run(display, f"{exe(bare / 'SETUP.EXE')} /?", cwd=bare)
    box = display.wait_window("^Kaede Installer$", 30)
    if box:
        display.screenshot("usage.png")
        display.keys(box, "Return")
    check("/? shows the usage and ends with 0", box and run.watch(30) == 0, run.code)
    run.kill()

    # Another setup holds the machine: the fatal start of the bare SETUP.EXE waits for its user.
    first = Run(display, exe(bare / "SETUP.EXE"), cwd=bare)
    waiting = e2e.dialog_of(display, "Kaede Installer")
    second = Run(display, f"{exe(package.disk1 / 'SETUP.EXE')} /S", cwd=package.disk1)
    rc = second.watch(60)
    check("another setup runs: exit code 1618, no window",
          waiting and rc == 1618 and not second.seen, (rc, second.seen))
    if waiting:
        display.keys(waiting, "alt+e")
        e2e.Setup.answer_on(display, "終了確認", ["y"])
    check("the first one then ends with its own code, 1619 (no script)",
          first.watch(30) == 1619, first.code)
    first.kill()

    # The second disk nowhere: the run ends with 1603 and the log says what it missed.
    gone = package.disk2.with_name("LATER")
    package.disk2.rename(gone)
    try:
        if TARGET.parent.exists():
            shutil.rmtree(TARGET.parent)
        LOG.unlink(missing_ok=True)
        run = Run(display, f"{exe(package.disk1 / 'SETUP.EXE')} /S /D={TARGET_WINDOWS} "
                           f'"/LOG={LOG_WINDOWS}"', cwd=package.disk1)
        rc = run.watch(120)
        log = LOG.read_text(encoding="utf-8") if LOG.exists() else ""
        check("a disk missing: exit code 1603", rc == 1603, rc)
        check("a disk missing: the log names the file and where it looked",
              re.search(r"failure: disk 2 not found: DISK2\.TXT is not in .*\\DISK1\\", log),
              log[-400:])
        check("a disk missing: no entry is written", not e2e.reg_key_exists(ENTRY_KEY))
    finally:
        gone.rename(package.disk2)
    if TARGET.parent.exists():
        shutil.rmtree(TARGET.parent)

    restart = e2e.fresh_folder(OUT / "restart")
    shutil.copy(e2e.SETUP_EXE, restart)
    (restart / "A.TXT").write_bytes(b"a\r\n")
    setup_package.write_script(restart / "SETUP.INI", [
        ("Title", [("Setup", "Restart E2E")]),
        ("DefaultFolder", [("Folder", "(Prg)\\Restart E2E\\")]),
        ("CopyFile", [("File1", "(App)\\A.TXT")]),
        ("ExecuteFile", [("File", "WINDOWS_REBOOT")]),
    ])
    run = Run(display, f"{exe(restart / 'SETUP.EXE')} /S /NORESTART", cwd=restart)
    check("a script that asks for a restart, /NORESTART: exit code 3010",
          run.watch(60) == 3010, run.code)
    installed = e2e.PROGRAM_FILES / "Restart E2E"
    record = installed / "UNSETUP.INI"
    if record.exists():
        run = Run(display, f'"{width.uninstaller()}" '
                           f'"{width.program_files("Restart E2E")}\\UNSETUP.INI" /S')
        check("its silent uninstall: exit code 0", run.watch(60) == 0, run.code)
    check("nothing of it is left", not installed.exists())


def starts_installed_melodan(display, program: Path):
    """The installed Melodan.exe starts from where SETUP put it and shows its window."""
    if not program.is_file():
        check("diskettes: the installed Melodan.exe starts and shows its window", False,
              "not installed")
        return
    env = dict(display.env, WINEPREFIX=str(e2e.PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")
    proc = subprocess.Popen([e2e.WINE, str(program)], cwd=program.parent, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = display.wait_window(f"^{re.escape(MELODAN_TITLE)}$", 60)
        if window:
            time.sleep(1.0)  # its keyboard is drawn just after the window shows
            display.screenshot("melodan-installed.png")
        check(f"diskettes: the installed Melodan.exe ({width.BITS}-bit) starts and shows its window",
              window, display.described())
    finally:
        proc.kill()
        proc.wait()


def melodan_on_diskettes(display):
    build = e2e.BUILD
    programs = {"Melodan.exe": build / "keyboard" / "Melodan.exe",
                "MelodanConvert.exe": build / "tools" / "record_convert" / "MelodanConvert.exe"}
    out = OUT / "melodan-diskettes"
    if out.exists():
        shutil.rmtree(out)
    try:
        make_disk.make_disk(out, e2e.SETUP_EXE, programs["Melodan.exe"],
                            programs["MelodanConvert.exe"], disk_size="floppy")
    except make_disk.DiskError as error:
        check("diskettes: KaedeDisk builds Melodan's package on 1.44 MB diskettes", False, error)
        return
    disks = sorted(d for d in out.iterdir() if d.is_dir() and d.name.startswith("DISK"))
    sizes = [sum(f.stat().st_size for f in d.rglob("*") if f.is_file()) for d in disks]
    check(f"diskettes: {len(disks)} disk(s), each within 1.44 MB",
          disks and all(size <= DISKETTE for size in sizes), sizes)
    setup_size = (disks[0] / "SETUP.EXE").stat().st_size
    check("diskettes: SETUP.EXE leaves more than half of disk 1 to the package",
          setup_size < DISKETTE // 2, setup_size)
    if DISKETTE_TARGET.parent.exists():
        shutil.rmtree(DISKETTE_TARGET.parent)
    run = Run(display, f"{exe(disks[0] / 'SETUP.EXE')} /S /D={DISKETTE_TARGET_WINDOWS}",
              cwd=disks[0])
    rc = run.watch(180)
    run.kill()
    check("diskettes: /S installs the set with exit code 0", rc == 0, rc)
    for name, built in programs.items():
        installed = DISKETTE_TARGET / name
        check(f"diskettes: {name} arrives as built",
              installed.is_file() and installed.read_bytes() == built.read_bytes())
    starts_installed_melodan(display, DISKETTE_TARGET / "Melodan.exe")
    record = f"{DISKETTE_TARGET_WINDOWS}\\UNSETUP.INI"
    run = Run(display, f'"{width.uninstaller()}" "{record}" /S')
    rc = run.watch(120)
    run.kill()
    check("diskettes: the quiet uninstall ends with 0 and removes the folder",
          rc == 0 and not DISKETTE_TARGET.exists(), rc)


def main():
    if not e2e.SETUP_EXE.exists():
        print(f"missing SETUP.EXE: cmake --preset {width.WIDTH} && cmake --build --preset {width.WIDTH}")
        print("0 passed, 1 failed")
        return 1
    e2e.OUT = OUT
    OUT.mkdir(parents=True, exist_ok=True)
    display = e2e.Display()
    started = time.monotonic()
    try:
        # Before any tool touches the prefix: a prefix that a tool makes on the fly is finished
        # by the first windowed program, with a box of Wine's own that the checks would see.
        screen_scale.prepare(dict(display.env, WINEPREFIX=str(e2e.PREFIX)))
        e2e.forget_earlier_runs()
        package = setup_package.build_package(e2e.fresh_folder(OUT / "package"), e2e.COMPONENT)
        shutil.copy(e2e.SETUP_EXE, package.disk1)
        quiet = silent_install(display, package)
        if check("the entry has a QuietUninstallString", quiet):
            quiet_uninstall(display, quiet[1])
        passive_install(display, package)
        exit_codes(display, package)
        melodan_on_diskettes(display)
    finally:
        display.close()
    passed = sum(e2e.RESULTS)
    print(f"({time.monotonic() - started:.0f} s; screenshots in {OUT})")
    print(f"{passed} passed, {len(e2e.RESULTS) - passed} failed")
    return 0 if passed == len(e2e.RESULTS) else 1


if __name__ == "__main__":
    sys.exit(main())
