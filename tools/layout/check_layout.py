#!/usr/bin/env python3
"""Checks the include rules that keep the layering one way (the README's layout table).

- platform/core, ui, files and midi are portable: no back end, no <windows.h>, nothing of the
  programs; a back end never includes the other back end.
- platform/core is the lowest floor: it includes nothing else of the platform. ui, files,
  system and midi include only core and themselves, except ui/messages.h (a window's handle and
  the message numbers), which system and midi read. The installed services (platform/services.h)
  are above them all: no area includes them.
- keyboard/ and setup/ reach the platform only through its portable headers: no <windows.h>, no
  back end, except in a program's entry point (the file that holds main). They reach each service
  through the accessor of its area and install services (platform/services.h) only there too.
- The two programs share nothing: keyboard/ never includes setup/, nor setup/ keyboard/.
- setup/util needs nothing else of setup/; setup/install never includes setup/uninstall or
  setup/shell; setup/uninstall may include setup/install and setup/util, never setup/shell.
- The install and uninstall engines include nothing of the window system (platform/ui): they ask
  their host typed questions, and a host without a window answers them.
- keyboard/record (the record format and MIDI files) needs nothing but platform/core and
  itself; keyboard/performance (the engine below the window) never includes keyboard/window.
- setup/package (what is made for a setup disk) may include setup/install/script and setup/util
  of the setup program, nothing else of it (not the runs, not setup/shell), and no back end.

Prints every breach as file:line and exits 1 when there is one.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
BACK_ENDS = ("platform/win32/", "platform/sim/")
PLATFORM_AREAS = ("platform/ui/", "platform/files/", "platform/system/", "platform/midi/")
REGISTRY = "platform/services.h"
# What an area may read of another besides core: the window's handle and the message numbers.
AREA_MAY_INCLUDE = {
    "platform/system/": ("platform/ui/messages.h",),
    "platform/midi/": ("platform/ui/messages.h",),
}
PACKAGE_MAY_INCLUDE = ("setup/package/", "setup/install/script/", "setup/util/")
WINDOWS_HEADERS = re.compile(r"^(windows|winuser|winbase|commctrl|commdlg|mmsystem|shlobj|"
                             r"objbase|lzexpand|shellapi|winreg)\.h$", re.IGNORECASE)


def is_entry_point(text):
    return re.search(r"^\s*int\s+(w?WinMain|main)\s*\(", text, re.MULTILINE) is not None


# Melodan's handlers never wait by handling messages: playback is scheduled on a timer, so no
# handler runs nested inside another.
PUMPS = re.compile(r"\bProcessMessages\s*\(")


def breaches(path, text):
    rel = path.relative_to(ROOT).as_posix()
    if rel.startswith("keyboard/"):
        for number, line in enumerate(text.splitlines(), 1):
            if PUMPS.search(line):
                yield f"{rel}:{number}: handles messages: Melodan schedules, it never waits"
    entry = is_entry_point(text)
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        system, header = match.group(1) == "<", match.group(2)
        why = rule_broken(rel, system, header, entry)
        if why:
            yield f"{rel}:{number}: includes {header}: {why}"


def rule_broken(rel, system, header, entry):
    if system:
        if WINDOWS_HEADERS.match(header) and not rel.startswith(BACK_ENDS):
            if rel.startswith(("platform/", "keyboard/", "setup/")):
                return "the Win32 API belongs to platform/win32/"
        return None
    if rel.startswith("platform/"):
        if header.startswith(("keyboard/", "setup/")):
            return "the platform knows nothing of the programs"
        if rel.startswith("platform/win32/") and header.startswith("platform/sim/"):
            return "a back end never includes the other"
        if rel.startswith("platform/sim/") and header.startswith("platform/win32/"):
            return "a back end never includes the other"
        if not rel.startswith(BACK_ENDS) and header.startswith(BACK_ENDS):
            return "the portable platform never includes a back end"
        if rel.startswith("platform/core/") and header.startswith("platform/") and \
                not header.startswith("platform/core/"):
            return "platform/core is the lowest floor: it includes nothing else of the platform"
        area = next((a for a in PLATFORM_AREAS if rel.startswith(a)), None)
        if area and header.startswith("platform/") and \
                not header.startswith(("platform/core/", area)) and \
                header not in AREA_MAY_INCLUDE.get(area, ()):
            if header == REGISTRY:
                return "the installed services are above the areas: an area never includes them"
            return "an area of the platform includes only platform/core and itself"
        return None
    if rel.startswith(("keyboard/", "setup/")):
        if header.startswith(BACK_ENDS) and not entry:
            return "only a program's entry point names a back end"
        if header == REGISTRY and not entry:
            return "only a program's entry point installs services; logic uses the area's accessor"
        if rel.startswith("keyboard/") and header.startswith("setup/"):
            return "the two programs share no code"
        if rel.startswith("setup/") and header.startswith("keyboard/"):
            return "the two programs share no code"
    if rel.startswith("keyboard/record/") and not header.startswith(("keyboard/record/",
                                                                     "platform/core/")):
        return "keyboard/record needs nothing but platform/core"
    if rel.startswith("keyboard/performance/") and header.startswith("keyboard/window/"):
        return "the performance engine never includes the window"
    if rel.startswith("keyboard/performance/") and header.startswith("platform/ui/"):
        return "the performance engine has no window: its host shows what it does"
    if rel.startswith("setup/util/") and header.startswith("setup/") and \
            not header.startswith("setup/util/"):
        return "setup/util needs nothing else of setup/"
    if rel.startswith("setup/install/") and header.startswith(("setup/uninstall/", "setup/shell/")):
        return "the install engine never includes the uninstall run or the dialog"
    if rel.startswith("setup/uninstall/") and header.startswith("setup/shell/"):
        return "the uninstall engine never includes the dialog"
    if rel.startswith(("setup/install/", "setup/uninstall/")) and header.startswith("platform/ui/"):
        return "the runs are engines without a window: they ask their host typed questions"
    if rel.startswith("setup/package/"):
        if header.startswith(BACK_ENDS):
            return "setup/package reaches the platform through its portable headers"
        if header.startswith("setup/") and not header.startswith(PACKAGE_MAY_INCLUDE):
            return "setup/package may include only setup/install/script and setup/util of setup/"
    return None


# The rules on cases that must and must not be caught, so that the check cannot go blind.
SELF_TEST = [
    ("keyboard/performance/session.cpp", False, "platform/ui/timer.h", False, True),
    ("keyboard/performance/player.cpp", False, "platform/core/exception.h", False, False),
    ("setup/util/strutil.cpp", False, "setup/install/script/file_entry.h", False, True),
    ("setup/util/strutil.cpp", False, "setup/util/strutil.h", False, False),
    ("setup/install/run.cpp", False, "setup/shell/Main.h", False, True),
    ("setup/install/run.cpp", False, "setup/uninstall/record.h", False, True),
    ("setup/uninstall/run.cpp", False, "setup/install/script/file_entry.h", False, False),
    ("setup/uninstall/run.cpp", False, "setup/shell/Main.h", False, True),
    ("setup/install/file_phase.cpp", False, "platform/ui/window_system.h", False, True),
    ("setup/uninstall/file_removal.cpp", False, "platform/ui/window_system.h", False, True),
    ("setup/shell/question_boxes.cpp", False, "platform/ui/window_system.h", False, False),
    ("setup/package/szdd_encoder.cpp", False, "setup/util/strutil.h", False, False),
    ("setup/package/szdd_encoder.cpp", False, "setup/install/script/file_entry.h", False, False),
    ("setup/package/szdd_encoder.cpp", False, "platform/files/lz/szdd.h", False, False),
    ("setup/package/szdd_encoder.cpp", False, "setup/shell/Main.h", False, True),
    ("setup/package/szdd_encoder.cpp", False, "setup/install/file_phase.h", False, True),
    ("setup/package/szdd_encoder.cpp", False, "setup/uninstall/record.h", False, True),
    ("setup/package/disk_maker.cpp", False, "platform/sim/drives.h", True, True),
    ("setup/package/szdd_encoder.cpp", True, "windows.h", False, True),
    ("keyboard/window/keyboard_window.cpp", False, "platform/win32/platform.h", False, True),
    ("keyboard/window/Melodan.cpp", False, "platform/win32/platform.h", True, False),
    ("keyboard/window/keyboard_window.cpp", True, "windows.h", False, True),
    ("keyboard/window/keyboard_window.cpp", False, "setup/util/strutil.h", False, True),
    ("keyboard/record/midi_file_writer.cpp", False, "keyboard/record/wire.h", False, False),
    ("keyboard/record/midi_file_writer.cpp", False, "platform/core/text.h", False, False),
    ("keyboard/record/midi_file_writer.cpp", False, "platform/ui/controls.h", False, True),
    ("keyboard/record/record_format.cpp", False, "keyboard/midipipe/midpipe1.h", False, True),
    ("keyboard/record/record_format.cpp", False, "keyboard/window/Unit1.h", False, True),
    ("keyboard/performance/player.cpp", False, "keyboard/window/Unit1.h", False, True),
    ("keyboard/performance/player.cpp", False, "keyboard/record/record_format.h", False, False),
    ("keyboard/window/keyboard_window.cpp", False, "keyboard/performance/player.h", False, False),
    ("platform/ui/controls.cpp", False, "platform/sim/platform.h", False, True),
    ("platform/core/text.cpp", False, "platform/core/text_mapping.h", False, False),
    ("platform/core/stream.h", False, "platform/ui/window_system.h", False, True),
    ("platform/core/stream.h", False, "platform/ui/messages.h", False, True),
    ("platform/core/error.h", False, "platform/files/file_system.h", False, True),
    ("platform/core/error.h", False, "platform/services.h", False, True),
    ("platform/ui/controls.cpp", False, "platform/ui/window_system.h", False, False),
    ("platform/ui/controls.cpp", False, "platform/core/component.h", False, False),
    ("platform/ui/controls.cpp", False, "platform/services.h", False, True),
    ("platform/ui/controls.cpp", False, "platform/midi/midi_out.h", False, True),
    ("platform/ui/image.cpp", False, "platform/files/whole_file.h", False, True),
    ("platform/files/private_profile.cpp", False, "platform/files/whole_file.h", False, False),
    ("platform/files/lz/szdd.cpp", False, "platform/files/lz/szdd.h", False, False),
    ("platform/files/whole_file.h", False, "platform/system/machine.h", False, True),
    ("platform/files/whole_file.h", False, "platform/ui/messages.h", False, True),
    ("platform/system/shell_open.h", False, "platform/ui/messages.h", False, False),
    ("platform/system/shell_open.h", False, "platform/ui/window_system.h", False, True),
    ("platform/system/machine.cpp", False, "platform/files/file_system.h", False, True),
    ("platform/midi/midi_out.h", False, "platform/ui/messages.h", False, False),
    ("platform/midi/midi_out.h", False, "platform/ui/controls.h", False, True),
    ("platform/midi/midi_out.cpp", False, "platform/services.h", False, True),
    ("platform/services.h", False, "platform/ui/window_system.h", False, False),
    ("platform/services.h", False, "platform/midi/midi_out.h", False, False),
    ("platform/services.h", False, "platform/win32/window_system.h", False, True),
    ("platform/sim/platform.h", False, "platform/services.h", False, False),
    ("platform/win32/platform.cpp", False, "platform/services.h", False, False),
    ("keyboard/midipipe/midpipe1_drain.cpp", False, "platform/midi/midi_out.h", False, False),
    ("keyboard/midipipe/midpipe1_drain.cpp", False, "platform/services.h", False, True),
    ("setup/shell/main_dialog.cpp", False, "platform/services.h", False, True),
    ("setup/shell/SETUP.cpp", False, "platform/services.h", True, False),
    ("platform/win32/text.cpp", False, "platform/sim/drives.h", False, True),
    ("platform/win32/text.cpp", True, "windows.h", False, False),
    ("platform/files/whole_file.h", False, "setup/util/ini_file.h", False, True),
    ("setup/package/script_check.cpp", False, "setup/install/script/file_entry.h", False, False),
    ("setup/package/script_check.cpp", False, "setup/util/strutil.h", False, False),
    ("setup/package/script_check.cpp", False, "setup/shell/start_up.h", False, True),
    ("setup/package/script_check.cpp", False, "setup/install/file_phase.h", False, True),
    ("setup/package/script_check.cpp", False, "setup/uninstall/recorded_entries.h", False, True),
    ("setup/package/script_check.cpp", False, "platform/sim/drives.h", False, True),
]


def self_test():
    wrong = [case for case in SELF_TEST if (rule_broken(*case[:4]) is not None) != case[4]]
    for case in wrong:
        print(f"layout check misjudges {case}")
    waits = "  platform::Application().ProcessMessages();\n"
    if not list(breaches(ROOT / "keyboard/window/playback.cpp", waits)) or \
            list(breaches(ROOT / "setup/shell/main_dialog.cpp", waits)):
        print("layout check misjudges a handler of Melodan that handles messages")
        return False
    return not wrong


def main():
    if not self_test():
        return 2
    found = []
    for folder in ("platform", "keyboard", "setup"):
        for path in sorted((ROOT / folder).rglob("*")):
            # Resource scripts are Win32 by nature and include its headers.
            if path.suffix in (".h", ".cpp"):
                found.extend(breaches(path, path.read_text(encoding="utf-8", errors="replace")))
    for line in found:
        print(line)
    print(f"layout: {len(found)} breach(es)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
