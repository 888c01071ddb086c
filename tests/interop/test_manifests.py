#!/usr/bin/env python3
"""The application manifests of the built programs, read back by a tool we did not write
(icoutils' wrestool) from both widths:
- one manifest, resource type 24, id 1 (the one the system reads when it starts a program);
- SETUP.EXE asks for administrator rights, Melodan.exe runs as invoked, neither asks for UI access;
- both name Windows Vista to 10/11 as supported and declare themselves DPI aware (system-wide);
- SETUP.EXE depends on the common controls of version 6, Melodan.exe does not (its controls keep
  the colours of the keyboard window).
Usage: python3 tests/interop/test_manifests.py [BUILD-ROOT]
Prints each failed check and exits 1 when there is one."""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

from check_tally import check, finish

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
DPI_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
DPI_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SUPPORTED = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}
PROGRAMS = {  # program: (execution level, common controls 6)
    "setup/SETUP.EXE": ("requireAdministrator", True),
    "keyboard/Melodan.exe": ("asInvoker", False),
}


def manifests(exe: pathlib.Path):
    listing = subprocess.run(["wrestool", "-l", "--type=24", str(exe)], capture_output=True,
                             text=True, check=True).stdout.split("\n")
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=24", str(exe)], capture_output=True,
                          check=True).stdout
    return [line for line in listing if line.strip()], data


def main():
    for width in ("win64", "win32"):
        for program, (level, common_controls) in PROGRAMS.items():
            exe = BUILD / width / program
            name = f"{width}/{program}"
            if not exe.is_file():
                check(f"{name} is built", False)
                continue
            listing, data = manifests(exe)
            check(f"{name}: one manifest, id 1", len(listing) == 1 and "--name=1 " in listing[0],
                  str(listing))
            try:
                root = ET.fromstring(data)
            except ET.ParseError as e:
                check(f"{name}: the manifest is well-formed XML", False, str(e))
                continue
            levels = root.findall(f".//{ASM_V3}requestedExecutionLevel")
            check(f"{name}: execution level {level}",
                  [(e.get("level"), e.get("uiAccess")) for e in levels] == [(level, "false")],
                  str([e.attrib for e in levels]))
            ids = {e.get("Id") for e in root.findall(f".//{COMPAT}supportedOS")}
            check(f"{name}: supported Windows versions", ids == SUPPORTED, str(ids))
            aware = [e.text for e in root.findall(f".//{DPI_2005}dpiAware")]
            awareness = [e.text for e in root.findall(f".//{DPI_2016}dpiAwareness")]
            check(f"{name}: DPI aware", aware == ["true"] and awareness == ["system"],
                  f"{aware} {awareness}")
            dependencies = [e.get("name") for e in root.findall(
                f".//{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity")]
            wanted = ["Microsoft.Windows.Common-Controls"] if common_controls else []
            check(f"{name}: common controls 6 {'declared' if common_controls else 'not declared'}",
                  dependencies == wanted, str(dependencies))


if __name__ == "__main__":
    main()
    finish()
