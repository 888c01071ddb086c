"""End-to-end test of SETUP.EXE's two widths side by side in one Wine prefix of 64-bit Windows:
a package installed by the 32-bit SETUP.EXE and one by the 64-bit SETUP.EXE, the second with a
newer program file, in both orders. Both packages install a DLL of the same name into (Sys) and
write the same HKLM\\SOFTWARE key, which the system keeps apart by width (SysWOW64 and System32,
the registry's 32-bit and 64-bit views). Read back with tools we did not write (`reg query` in
each view, plain file reads):

- each width's uninstaller copy is its own (UNKAEDE.EXE, UNKAED64.EXE) and the later install
  replaces neither the other's copy nor the other's files and keys;
- each package's entry lies in its own view and starts its own uninstaller;
- the uninstaller of the other width, started by hand on a record, changes nothing, says so in
  its log and ends with 1603;
- each package uninstalled by its entry's QuietUninstallString: its files, DLL, key, entry and
  KAEDE07.INI section gone, everything of the other package still there, and its log's
  "deleted" lines each match a deletion that happened.

Needs build/win64 and build/win32 (SETUP.EXE) and a machine that runs 32-bit code (wine32).
Screens and logs in build/e2e-widths/. Prints "N passed, M failed"."""

import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import screen_scale  # noqa: E402
import setup_package  # noqa: E402
import test_setup_e2e as e2e  # noqa: E402
import test_setup_unattended as unattended  # noqa: E402
from test_setup_e2e import check  # noqa: E402

ROOT = e2e.ROOT
OUT = ROOT / "build" / "e2e-widths"
PREFIX = Path(os.environ.get("WIDTHS_WINEPREFIX", str(e2e.CACHE / "melodan-wine-widths")))
DRIVE_C = PREFIX / "drive_c"
SETUP = {32: ROOT / "build/win32/setup/SETUP.EXE", 64: ROOT / "build/win64/setup/SETUP.EXE"}
UNINSTALLER = {32: "UNKAEDE.EXE", 64: "UNKAED64.EXE"}
SYSTEM = {32: "syswow64", 64: "system32"}  # where each width's "C:\windows\system32" lies
VIEW = {32: "/reg:32", 64: "/reg:64"}
LIST = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
SHARED_KEY = "SOFTWARE\\MelodanWidths"
DLL = "KWIDTH.DLL"

e2e.PREFIX = PREFIX
e2e.OUT = OUT
unattended.OUT = OUT


def wine_env():
    return dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", LANG="ja_JP.UTF-8")


def reg(bits, *args):
    done = subprocess.run([e2e.WINE, "reg", *args, VIEW[bits]], capture_output=True,
                          env=wine_env())
    return done.returncode, done.stdout.decode("cp932", "replace")


def reg_value(bits, key, name):
    rc, out = reg(bits, "query", key, "/v", name)
    for line in out.splitlines():
        parts = line.split(None, 2)
        if rc == 0 and len(parts) == 3 and parts[0] == name:
            return parts[2].strip()
    return None


def key_exists(bits, key):
    return reg(bits, "query", key)[0] == 0


def entry(bits):
    return LIST + f"Melodan Widths {bits}"


def target(bits):
    return DRIVE_C / "Widths Test" / f"P{bits}"


def target_windows(bits):
    return f"C:\\Widths Test\\P{bits}"


def system_dll(bits) -> Path:
    return DRIVE_C / "windows" / SYSTEM[bits] / DLL


def build(bits) -> Path:
    """A package of SETUP.EXE's width `bits`: a file in its folder, a DLL of a name the other
    package shares in (Sys), a value below a key the other package writes too."""
    p = setup_package.new_package(e2e.fresh_folder(OUT / f"package{bits}"), f"P{bits}")
    p.sections += [
        ("Title", [("Setup", f"Melodan Widths {bits}"), ("UnSetup", f"Melodan Widths {bits}"),
                   ("UnSetupKey", f"Melodan Widths {bits}")]),
        ("DefaultFolder", [("Folder", target_windows(bits))]),
        ("ProgramID", [("ID", f"MELODANWIDTHS{bits}"), ("Version", "1.0")]),
        ("Registry", [("Key1", f"(Local){SHARED_KEY}"), ("Name1", "Width"),
                      ("Value1", f"(Str){bits}")]),
        ("DeleteRegistry", [("Key1", f"(Local){SHARED_KEY}")]),
    ]
    data = f"program of package {bits}\r\n".encode("ascii")
    p.source("PROGRAM.TXT", data)
    p.install("(App)\\PROGRAM.TXT", "PROGRAM.TXT", data)
    p.source(DLL, f"{bits}-bit package's library".encode("ascii"))
    p.install(f"(Sys)\\{DLL},/F", DLL, b"")  # /F: the uninstall deletes it, shared or not
    p.write()
    shutil.copy(SETUP[bits], p.disk1 / "SETUP.EXE")
    return p


def forget_both():
    for bits in (32, 64):
        reg(bits, "delete", entry(bits), "/f")
        reg(bits, "delete", f"HKLM\\{SHARED_KEY}", "/f")
        system_dll(bits).unlink(missing_ok=True)
        (DRIVE_C / "windows" / UNINSTALLER[bits]).unlink(missing_ok=True)
    if (DRIVE_C / "Widths Test").exists():
        shutil.rmtree(DRIVE_C / "Widths Test")
    (DRIVE_C / "widths logs").mkdir(exist_ok=True)


def log_of(name):
    path = DRIVE_C / "widths logs" / name
    return path.read_text(encoding="utf-8", errors="replace") if path.exists() else ""


def install(display, bits, package, newer):
    setup = package.disk1 / "SETUP.EXE"
    if newer:  # the later program file: it would replace an uninstaller of its own width
        later = time.time() + 3600
        os.utime(setup, (later, later))
    run = unattended.Run(display, f'{unattended.exe(setup)} /S "/LOG=C:\\widths logs\\'
                                  f'install{bits}.log"', cwd=package.disk1)
    rc = run.watch(120)
    run.kill()
    check(f"{bits}-bit SETUP.EXE /S installs its package with exit code 0", rc == 0,
          f"{rc}: {log_of(f'install{bits}.log')[-600:]}")


def package_there(bits) -> dict:
    """Whether each thing the package of `bits` made is in place, as the system shows it."""
    windows = target_windows(bits)
    return {
        "its folder's file": (target(bits) / "PROGRAM.TXT").is_file(),
        f"its {DLL} in {SYSTEM[bits]}": system_dll(bits).is_file()
        and system_dll(bits).read_bytes() == f"{bits}-bit package's library".encode("ascii"),
        f"its value in the {bits}-bit view": reg_value(bits, f"HKLM\\{SHARED_KEY}", "Width")
        == str(bits),
        f"its entry in the {bits}-bit view, starting {UNINSTALLER[bits]}":
            reg_value(bits, entry(bits), "UninstallString")
            == f'"C:\\windows\\{UNINSTALLER[bits]}" "{windows}\\UNSETUP.INI"',
        "its KAEDE07.INI section": f"[MELODANWIDTHS{bits}]" in kaede_ini(),
        f"its record saying Bits={bits}": f"Bits={bits}" in record_text(bits),
    }


def package_gone(bits) -> dict:
    return {
        "its folder": not target(bits).exists(),
        f"its {DLL} in {SYSTEM[bits]}": not system_dll(bits).exists(),
        f"its key in the {bits}-bit view": not key_exists(bits, f"HKLM\\{SHARED_KEY}"),
        "its entry": not key_exists(bits, entry(bits)),
        "its KAEDE07.INI section": f"[MELODANWIDTHS{bits}]" not in kaede_ini(),
    }


def kaede_ini():
    path = DRIVE_C / "windows" / "KAEDE07.INI"
    return path.read_bytes().decode("cp932", "replace") if path.exists() else ""


def record_text(bits):
    path = target(bits) / "UNSETUP.INI"
    return path.read_bytes().decode("cp932", "replace") if path.exists() else ""


def check_all(prefix, found: dict):
    for what, ok in found.items():
        check(f"{prefix}: {what}", ok)


def wrong_uninstaller_changes_nothing(display, bits):
    """The other width's uninstaller started by hand on this package's record."""
    other = 96 - bits
    record = f"{target_windows(bits)}\\UNSETUP.INI"
    run = unattended.Run(display, f'"C:\\windows\\{UNINSTALLER[other]}" "{record}" /S '
                                  f'"/LOG=C:\\widths logs\\wrong{bits}.log"')
    rc = run.watch(60)
    run.kill()
    log = log_of(f"wrong{bits}.log")
    check(f"{UNINSTALLER[other]} on the {bits}-bit record: exit code 1603, no window",
          rc == 1603 and not run.seen, (rc, run.seen))
    check(f"{UNINSTALLER[other]} on the {bits}-bit record: the log says nothing changed",
          f"written by a {bits}-bit setup program; nothing changed" in log
          and "deleted" not in log, log[-600:])
    check_all(f"{UNINSTALLER[other]} on the {bits}-bit record left", package_there(bits))


def uninstall_by_entry(display, bits):
    quiet = reg_value(bits, entry(bits), "QuietUninstallString")
    check(f"the {bits}-bit entry has a QuietUninstallString", quiet)
    if not quiet:
        return
    run = unattended.Run(display, f'{quiet} "/LOG=C:\\widths logs\\uninstall{bits}.log"')
    rc = run.watch(120)
    run.kill()
    log = log_of(f"uninstall{bits}.log")
    check(f"the {bits}-bit entry's QuietUninstallString: exit code 0", rc == 0,
          f"{rc}: {log[-600:]}")
    check_all(f"uninstalled {bits}-bit package: gone", package_gone(bits))
    for line in (f"file deleted: C:\\windows\\system32\\{DLL}",
                 f"registry key deleted: (Local){SHARED_KEY}",
                 f"uninstall entry deleted: {entry(bits)[5:]}"):
        check(f"uninstalled {bits}-bit package: the log says \"{line}\"",
              line.lower() in log.lower(), log[-800:])


def scenario(display, first, second):
    print(f"-- a {first}-bit package, then a {second}-bit one with a newer SETUP.EXE")
    forget_both()
    packages = {bits: build(bits) for bits in (first, second)}
    install(display, first, packages[first], newer=False)
    install(display, second, packages[second], newer=True)
    for bits in (32, 64):
        copy = DRIVE_C / "windows" / UNINSTALLER[bits]
        check(f"{UNINSTALLER[bits]} is the {bits}-bit SETUP.EXE",
              copy.is_file() and copy.read_bytes() == SETUP[bits].read_bytes())
        check_all(f"both installed, the {bits}-bit package has", package_there(bits))
    wrong_uninstaller_changes_nothing(display, first)
    uninstall_by_entry(display, first)
    check_all(f"after the {first}-bit uninstall, the {second}-bit package keeps",
              package_there(second))
    uninstall_by_entry(display, second)


def main():
    for bits, setup in SETUP.items():
        if not setup.exists():
            print(f"missing {setup}: cmake --preset win{bits} && cmake --build --preset "
                  f"win{bits} --target SETUP")
            print("0 passed, 1 failed")
            return 1
    OUT.mkdir(parents=True, exist_ok=True)
    display = e2e.Display()
    started = time.monotonic()
    try:
        screen_scale.prepare(dict(display.env, WINEPREFIX=str(PREFIX)))
        scenario(display, 32, 64)
        scenario(display, 64, 32)
    finally:
        display.close()
    passed = sum(e2e.RESULTS)
    print(f"({time.monotonic() - started:.0f} s; logs in {DRIVE_C / 'widths logs'})")
    print(f"{passed} passed, {len(e2e.RESULTS) - passed} failed")
    return 0 if passed == len(e2e.RESULTS) else 1


if __name__ == "__main__":
    sys.exit(main())
