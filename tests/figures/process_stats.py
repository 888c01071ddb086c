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
    """The first process whose command line holds `name`; 0 when there is none."""
    for p in Path("/proc").iterdir():
        if p.name.isdigit():
            try:
                if name in (p / "cmdline").read_bytes().decode(errors="replace"):
                    return int(p.name)
            except OSError:
                pass
    return 0
