"""What the figure scripts read of a running Windows program under Wine, from /proc."""

from pathlib import Path


def rss_kib(pid: int) -> int:
    """The process's working set (resident memory) in KiB; 0 when it is gone."""
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def pid_of(name: str) -> int:
    """The Windows program `name` (SETUP.EXE, Melodan.exe) running under Wine; 0 when there is
    none. Wine names the program's process by the program's path (its argv[0]); the command
    lines of the launchers (xvfb-run, the wine loader, a figure script) merely hold the path as
    an argument, and their working sets are not the program's."""
    for p in Path("/proc").iterdir():
        if p.name.isdigit():
            try:
                first = (p / "cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
            except OSError:
                continue
            if first.lower().endswith(name.lower()):
                return int(p.name)
    return 0


def build_pair(reference: str, own: Path) -> dict:
    """The two builds a paired figure measures in turns: this one (THIS_EXE, or the width's own
    build `own`) and the reference named on the command line."""
    import os
    return {"this build": Path(os.environ.get("THIS_EXE", own)),
            "reference": Path(reference).resolve()}
