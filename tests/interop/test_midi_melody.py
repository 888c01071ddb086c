#!/usr/bin/env python3
"""Real MIDI files that other people wrote, made into records by the native MelodanConvert
(build/native/tools/record_convert/MelodanConvert, or the path given as the first argument): the
files of Debian's openttd-openmsx and planetblupi-music-midi. Each record must be one the keyboard
could have made, checked against the track as mido reads it:
- one note at a time: no note-on while a note sounds, each note-on followed by its length and
  the note-off of that note before anything else, nothing sounding at the end;
- channel, program and velocity lines only between notes, and no channel 10 in a melody;
- a program line wherever the track changes the program of a channel before notes on it, with
  the number people use (1..128);
- every note the record plays is one the track holds on that channel at that time, and a note
  that begins in the record with a chord of the track is the chord's top note.
Prints each failed check, then a one-line tally; exits 1 when a check failed.
"""
import bisect
import fractions
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from system_mido import mido  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONVERTER = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
    ROOT / "build/native/tools/record_convert/MelodanConvert"
PACKAGES = ("openttd-openmsx", "planetblupi-music-midi")
PERCUSSION = 9  # channel 10, as mido counts channels

failures = []
SHOWN_A_FILE = 5  # a broken converter fails thousands of checks: the first few of each file tell


def fail(name, what):
    failures.append((name, what))
    shown = sum(1 for n, _ in failures if n == name)
    if shown <= SHOWN_A_FILE:
        print(f"FAIL {name}: {what}")
    elif shown == SHOWN_A_FILE + 1:
        print(f"FAIL {name}: ... (the rest of its failures are counted, not shown)")


def real_files():
    files = []
    for package in PACKAGES:
        listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
        if listing.returncode != 0:
            print(f"{package} is not installed (scripts/install-deps.sh installs it)")
            return None
        files += [pathlib.Path(p) for p in listing.stdout.splitlines()
                  if p.lower().endswith(".mid")]
    return sorted(files)


def chosen_track(path):
    """The number that --list marks with *, and whether it is marked as percussion."""
    listing = subprocess.run([str(CONVERTER), "--list", str(path)], capture_output=True)
    for line in listing.stdout.decode("utf-8").splitlines():
        if line.startswith("* "):
            return int(line[2:].split("\t")[0]), "(打楽器)" in line
    return None, False


class TrackTimes:
    """Ticks of a format 0 or 1 file to whole milliseconds, by the tempo events of all its
    tracks, exactly and rounded half up as the reader rounds them."""

    def __init__(self, mid):
        changes = []
        for track in mid.tracks:
            tick = 0
            for msg in track:
                tick += msg.time
                if msg.type == "set_tempo":
                    changes.append((tick, msg.tempo))
        changes.sort(key=lambda c: c[0])
        self.ticks, self.starts_us, self.tempos = [0], [fractions.Fraction(0)], [500000]
        for tick, tempo in changes:
            us = self.starts_us[-1] + fractions.Fraction(
                (tick - self.ticks[-1]) * self.tempos[-1], mid.ticks_per_beat)
            self.ticks.append(tick)
            self.starts_us.append(us)
            self.tempos.append(tempo)
        self.division = mid.ticks_per_beat

    def ms(self, tick):
        i = bisect.bisect_right(self.ticks, tick) - 1
        us = self.starts_us[i] + fractions.Fraction((tick - self.ticks[i]) * self.tempos[i],
                                                     self.division)
        return int(us / 1000 + fractions.Fraction(1, 2))


def track_notes(mid, number, keep_percussion):
    """The track's notes as (begin ms, end ms, channel 1..16, note), a note ending at the first
    note-off of its key or where its key is struck again; and the programs (1..128) it sets on a
    channel before a note on it, and all the programs it sets."""
    times = TrackTimes(mid)
    notes, open_notes, programs_set, programs_used = [], {}, {}, set()
    tick = 0
    for msg in mid.tracks[number - 1]:
        tick += msg.time
        if not hasattr(msg, "channel") or (msg.channel == PERCUSSION and not keep_percussion):
            continue
        key = (msg.channel, getattr(msg, "note", None))
        if msg.type == "program_change":
            programs_set.setdefault(msg.channel, set()).add(msg.program + 1)
        elif msg.type == "note_on" and msg.velocity > 0:
            if key in open_notes:
                notes.append((open_notes.pop(key), times.ms(tick), msg.channel + 1, msg.note))
            open_notes[key] = times.ms(tick)
            programs_used |= programs_set.get(msg.channel, set())
        elif msg.type in ("note_on", "note_off") and key in open_notes:
            notes.append((open_notes.pop(key), times.ms(tick), msg.channel + 1, msg.note))
    notes += [(begin, float("inf"), channel + 1, note)
              for (channel, note), begin in open_notes.items()]
    all_programs = set().union(*programs_set.values()) if programs_set else set()
    return notes, programs_used, all_programs


def check_record(name, lines, notes, programs_used, all_programs, percussion):
    """Returns (one note at a time, has program lines, channel 10 lines)."""
    now, channel, sounding, length_seen = 0, None, None, False
    one_at_a_time, program_lines, channel10 = True, [], 0
    begins = sorted(notes)
    begin_times = [n[0] for n in begins]
    # The track's notes that begin at a time and last beyond it.
    def starting_at(ms):
        lo, hi = bisect.bisect_left(begin_times, ms), bisect.bisect_right(begin_times, ms)
        return [n for b, e, c, n in begins[lo:hi] if e > b]
    for number, line in enumerate(lines[1:], 2):
        key, value = line[:8], line[8:13]
        where = f"line {number} ({line})"
        if key in ("timer1_=", "timer2_="):
            if sounding is None and key == "timer1_=":
                fail(name, f"{where}: a length while no note sounds")
            if sounding is not None and key == "timer2_=":
                fail(name, f"{where}: a pause while a note sounds")
            length_seen = length_seen or (sounding is not None and int(value) > 0)
            now += int(value)
        elif key == "noteon_=":
            if sounding is not None:
                one_at_a_time = False
                fail(name, f"{where}: a note-on while note {sounding} sounds")
            sounding, length_seen = int(value), False
            # A note of the track on this channel that sounds now.
            if not any(b <= now < e and c == channel and n == sounding for b, e, c, n in notes):
                fail(name, f"{where} at {now} ms on channel {channel}: no such note in the track")
            # Nothing that begins here is above it: a chord gives its top note.
            starting = starting_at(now)
            if starting and max(starting) > sounding:
                fail(name, f"{where} at {now} ms: not the top of {sorted(starting)}")
        elif key == "noteoff=":
            if sounding is None or int(value) != sounding:
                one_at_a_time = False
                fail(name, f"{where}: a note-off of a note that does not sound ({sounding})")
            elif not length_seen:
                fail(name, f"{where}: no length line before the note-off")
            sounding = None
        elif key in ("channel=", "program=", "vel____="):
            if sounding is not None:
                fail(name, f"{where}: a setting while note {sounding} sounds")
            if key == "channel=":
                channel = int(value)
                if channel == 10 and not percussion:
                    channel10 += 1
            if key == "program=":
                program_lines.append(int(value))
        else:
            fail(name, f"{where}: a line the melody never writes")
    if sounding is not None:
        one_at_a_time = False
        fail(name, f"note {sounding} still sounds at the end")
    if channel10:
        fail(name, f"{channel10} channel=10 line(s) in a melody")
    if programs_used and not program_lines:
        fail(name, f"no program line, though the track sets {sorted(programs_used)}")
    stray = sorted(set(program_lines) - all_programs)
    if stray:
        fail(name, f"program lines {stray} that the track never sets ({sorted(all_programs)})")
    return one_at_a_time, bool(program_lines), channel10


def main():
    if not CONVERTER.exists():
        print(f"no converter at {CONVERTER}: build the native preset first")
        return 1
    files = real_files()
    if not files:
        print("no real MIDI files found")
        return 1
    tally = {"one": 0, "programs": 0, "want_programs": 0, "channel10": 0}
    with tempfile.TemporaryDirectory() as directory:
        for path in files:
            name = path.name
            out = pathlib.Path(directory) / (path.stem + ".txt")
            run = subprocess.run([str(CONVERTER), str(path), str(out)], capture_output=True)
            if run.returncode != 0:
                fail(name, f"not converted: {run.stderr.decode('utf-8', 'replace').strip()}")
                continue
            number, percussion = chosen_track(path)
            if number is None:
                fail(name, "--list marks no track")
                continue
            lines = out.read_bytes().decode("cp932").split("\r\n")[:-1]
            if not lines or lines[0] != "yumekazeoto":
                fail(name, f"line 0 is {lines[:1]}")
                continue
            notes, used, every = track_notes(mido.MidiFile(str(path)), number, percussion)
            one, programs, channel10 = check_record(name, lines, notes, used, every, percussion)
            tally["one"] += one
            tally["programs"] += programs
            tally["want_programs"] += bool(used)
            tally["channel10"] += bool(channel10)
    print(f"real MIDI files: {len(files)} files, {tally['one']} one note at a time, "
          f"{tally['channel10']} with channel 10 in the melody, {tally['programs']} with program "
          f"lines ({tally['want_programs']} tracks set programs); "
          f"{len(failures)} failed check(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
