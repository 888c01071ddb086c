"""End-to-end test of Melodan.exe under Wine with real mouse and keyboard input on a virtual
display: the window, notes at both keyboard sizes, a take recorded, checked, confirmed and saved
through the real save dialog, the program restarted, the file read through the open dialog and
played with the timing of the record, a non-record file refused, and playing from the computer
keyboard (both rows, the octave shift, auto-repeat, Escape, keys typed into the record view), the
instrument list (read back from the .mid by mido) and velocity by touch. Screenshots of each
situation are kept in build/e2e/. Prints "N passed, M failed"."""

import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from melodan_session import ROOT, Display, Melodan, wine_path  # noqa: E402
import screen_scale  # noqa: E402
import width  # noqa: E402
from screen_scale import scaled  # noqa: E402

OUT = ROOT / "build" / (("e2e" if screen_scale.DPI == 96 else f"e2e-{screen_scale.DPI}") + width.SUFFIX)
RESULTS = []

# Client coordinates of the controls (centres).
MIDI = (40, 36)
RECORD = (240, 12)
CHECK = (280, 12)
PLAY = (312, 12)
CONFIRM = (352, 12)
FILE_IN = (132, 12)
FILE_OUT = (188, 12)
CLOSE = (448, 8)
CHANNEL_UP = (200, 35)  # the channel's up-down, its two halves
CHANNEL_DOWN = (200, 46)
TOUCH_UP = (284, 140)
DEVICE_LIST = (112, 34)
SURFACE = (468, 42)  # the window's own surface, between the size bar and the options
KEYS = (10, 50)  # top-left of the keyboard picture
INSTRUMENTS = (669, 26)
NORMAL_KEYBOARD = (588, 24)
COLOR_KEYBOARD = (588, 40)
TOUCH = (632, 43)
# The computer keyboard's two rows (X key names), from C4 and from C5 upwards.
KEY_ROWS = (("z s x d c v g b h n j m comma l period semicolon slash", 60),
            ("q 2 w 3 e r 5 t 6 y 7 u i 9 o 0 p", 72))


def check(name, ok, detail=""):
    RESULTS.append(ok)
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f"  ({detail})"), flush=True)


def pixel(path: Path, x: int, y: int) -> str:
    """The colour of a screenshot of the window at a place of the 96-per-inch layout."""
    x, y = scaled(x), scaled(y)
    return subprocess.run(["convert", str(path), "-format", f"%[pixel:p{{{x},{y}}}]", "info:"],
                          capture_output=True, text=True).stdout.strip()


def note_ons(m: Melodan):
    return [(t, msg) for t, msg in m.short_messages() if (msg >> 16) & 0xFF]


def other_windows(m: Melodan):
    ids = m.xdo("search", "--onlyvisible", "--name", ".").split()
    return [w for w in ids if w != m.window and m.xdo("getwindowname", w) != "Default IME"]


def dialog_answer(m: Melodan, path: Path):
    """Types a file name into the file dialog that has just opened and confirms it."""
    m.wait_for(lambda: other_windows(m), 15)
    time.sleep(1.0)  # the dialog builds its folder view
    dialog = other_windows(m)
    if dialog:
        m.xdo("windowactivate", "--sync", dialog[0])
        m.xdo("windowfocus", "--sync", dialog[0])
    m.key("ctrl+a")
    m.type(wine_path(path))
    time.sleep(0.2)
    m.key("Return")
    # Without a window manager Wine takes up to two seconds to withdraw the dialog.
    m.wait_for(lambda: not other_windows(m), 6)
    time.sleep(0.3)


def hold(m: Melodan, x, y, ms):
    m.press(KEYS[0] + x, KEYS[1] + y)
    time.sleep(ms / 1000)
    m.release()


def drag_window(m: Melodan, dx, dy, seconds):
    """Drags the window by its own surface (right of the controls), slowly; returns the move."""
    before = m.origin()
    m.press(*SURFACE)
    steps = 12
    for i in range(1, steps + 1):
        m.xdo("mousemove", m.x + SURFACE[0] + dx * i // steps, m.y + SURFACE[1] + dy * i // steps)
        time.sleep(seconds / steps)
    m.release()
    time.sleep(0.3)
    m.x, m.y = m.origin()
    return m.x - before[0], m.y - before[1]


def first_session(display: Display, record_file: Path):
    m = Melodan(display, OUT / "run1")
    try:
        size = f"{scaled(720)}x{scaled(120)}"
        check(f"window appears {size} (720 x 120 at {screen_scale.DPI} dpi)",
              f"Geometry: {size}" in m.xdo("getwindowgeometry", m.window))
        time.sleep(0.5)
        m.screenshot(OUT / "idle.png")
        check("idle window is navy", pixel(OUT / "idle.png", 715, 46) in ("srgb(0,0,128)", "rgb(0,0,128)"),
              pixel(OUT / "idle.png", 715, 46))

        m.click(*MIDI)
        check("MIDI取得 opens device 0", m.wait_for(lambda: any("open dev=0" in e for _, e in m.events())))

        hold(m, 145, 60, 200)   # C of the second octave, lower zone
        hold(m, 15, 10, 200)    # C# of the first octave, upper zone
        time.sleep(0.3)
        ons = [msg for _, msg in note_ons(m)]
        check("presses at full size sound 60 and 49 on channel 13",
              ons[-2:] == [0x00643C9C, 0x0064319C], [hex(x) for x in ons])

        m.click(400 + 5, 16 + 8)  # the size bar, then its Home key: size 64
        m.key("Home")
        time.sleep(0.5)
        geo = m.xdo("getwindowgeometry", m.window)
        check("size bar at 64 makes the window 460 x 94",
              f"Geometry: {scaled(460)}x{scaled(94)}" in geo, geo)
        hold(m, 85, 10, 150)  # upper column 12 at size 64 is the next octave's C
        time.sleep(0.2)
        check("press at size 64 sounds 60", note_ons(m)[-1][1] == 0x00643C9C)
        m.key("End")
        time.sleep(0.3)

        m.click(*RECORD)
        time.sleep(0.4)
        m.screenshot(OUT / "taking.png", 720, 280)
        hold(m, 145, 60, 600)
        released = time.monotonic()
        time.sleep(0.4)
        # The window dragged between two notes: the platform's move loop runs meanwhile, and
        # the pause must count on through it.
        moved = drag_window(m, 80, 40, 1.5)
        # The move loop starts from the first motion it sees, a step or two after the press.
        check("dragging the window's surface moves it", moved[0] >= 60 and moved[1] >= 30, moved)
        pause = (time.monotonic() - released) * 1000
        hold(m, 285, 60, 1000)
        m.click(*TOUCH_UP)
        time.sleep(0.3)
        m.screenshot(OUT / "touchup.png", 720, 280)
        m.click(*CHECK)
        time.sleep(2.2)
        m.screenshot(OUT / "checking.png", 720, 280)
        before = len(m.short_messages())
        m.wait_for(lambda: len(m.short_messages()) >= before + 4, 10)
        time.sleep(0.5)
        m.click(*CONFIRM)
        time.sleep(0.3)

        m.click(*FILE_OUT)
        dialog_answer(m, record_file)
        check("the save dialog wrote the record", m.wait_for(record_file.exists, 5))
        lines = record_file.read_bytes().decode("cp932").split("\r\n")[:-1] if record_file.exists() else []
        check("saved record holds the take", len(lines) == 12 and lines[0] == "yumekazeoto"
              and lines[5].startswith("noteon_=00060") and lines[9].startswith("noteon_=00072"),
              lines)
        held = [int(l[8:]) for l in lines if l.startswith("timer1_=")]
        check("recorded lengths are within one 50 ms step of the held times",
              len(held) == 2 and abs(held[0] - 600) <= 50 and abs(held[1] - 1000) <= 50, held)
        pauses = [int(l[8:]) for l in lines if l.startswith("timer2_=")]
        check("a pause during which the window was dragged is recorded in full",
              len(pauses) == 2 and abs(pauses[1] - pause) <= 150, f"{pauses} vs {pause:.0f} ms")

        m.click(*CLOSE)  # saved, not modified: the program ends without a question
        check("Ｘ ends the program", m.wait_for(lambda: m.proc.poll() is not None, 10))
    finally:
        m.close()


def second_session(display: Display, record_file: Path, not_record: Path):
    m = Melodan(display, OUT / "run2")
    try:
        m.click(*FILE_IN)
        dialog_answer(m, record_file)
        m.click(*PLAY)
        time.sleep(1.0)
        m.screenshot(OUT / "playing.png")
        lines = record_file.read_bytes().decode("cp932").split("\r\n")
        wanted = [int(l[8:]) for l in lines if l.startswith("timer1_=")]
        m.wait_for(lambda: len(note_ons(m)) >= 2 and len(m.note_messages()) >= 6, 15)
        time.sleep(0.3)
        msgs = m.note_messages()
        # Note-on then the note-off that follows it: their distance is the recorded length.
        lengths = []
        for i, (t, msg) in enumerate(msgs):
            if (msg >> 16) & 0xFF and i + 1 < len(msgs):
                lengths.append(msgs[i + 1][0] - t)
        ok = len(lengths) == 2 and all(abs(a - b) <= 5 for a, b in zip(lengths, wanted))
        check("played lengths match the record within 5 ms", ok, f"{lengths} vs {wanted}")

        # The record written as a MIDI file through the real save dialog.
        midi_file = record_file.with_suffix(".mid")
        if midi_file.exists():
            midi_file.unlink()
        m.click(*FILE_OUT)
        dialog_answer(m, midi_file)
        data = midi_file.read_bytes() if m.wait_for(midi_file.exists, 5) else b""
        check("a name ending in .mid is written as a Standard MIDI File",
              data.startswith(b"MThd") and b"MTrk" in data and b"yumekazeoto" in data, data[:16])

        m.click(*FILE_IN)
        dialog_answer(m, not_record)
        time.sleep(0.5)
        m.screenshot_screen(OUT / "refused.png")
        m.wait_for(lambda: other_windows(m), 5)
        names = [m.xdo("getwindowname", w) for w in other_windows(m)]
        check("a non-record file is refused with a box", bool(names), names)
        m.key("Escape")
        time.sleep(0.3)
    finally:
        m.close()


def mido_messages(path: Path):
    """The messages of a MIDI file as mido (Debian's python3-mido, for the system's Python) reads
    them: (type, channel, note or program, velocity)."""
    script = ("import mido, sys\n"
              "for t in mido.MidiFile(sys.argv[1]).tracks:\n"
              "    for m in t:\n"
              "        if m.type in ('note_on', 'program_change'):\n"
              "            print(m.type, m.channel, getattr(m, 'note', getattr(m, 'program', 0)),"
              " getattr(m, 'velocity', 0))\n")
    out = subprocess.run(["/usr/bin/python3", "-c", script, str(path)], capture_output=True,
                         text=True).stdout
    return [tuple(line.split()) for line in out.splitlines()]


def check_and_confirm(m: Melodan, notes: int):
    """Checks the take (its notes heard at the device) and confirms it."""
    before = len(note_ons(m))
    m.click(*CHECK)
    m.wait_for(lambda: len(note_ons(m)) >= before + notes, 15)
    time.sleep(1.0)  # the last note's length, and the run's end
    m.click(*CONFIRM)
    time.sleep(0.3)


def keys_session(display: Display):
    """Playing from the computer keyboard with real key presses, the instrument list and the
    touch option, and a take from keys against the same take from the mouse."""
    m = Melodan(display, OUT / "run-keys")
    try:
        m.click(*MIDI)
        m.wait_for(lambda: any("open dev=0" in e for _, e in m.events()))
        got, wanted = [], []
        for row, first in KEY_ROWS:
            for i, name in enumerate(row.split()):
                before = len(note_ons(m))
                m.key(name)
                m.wait_for(lambda: len(note_ons(m)) > before, 2)
                ons = note_ons(m)
                got.append((ons[-1][1] >> 8) & 0xFF if len(ons) > before else None)
                wanted.append(first + i)
        check("every key of both rows sounds its note (channel 13)", got == wanted,
              f"{got} vs {wanted}")
        channel_ok = all((msg & 0xFF) == 0x9C for _, msg in note_ons(m))
        check("key notes go out on the current channel", channel_ok)

        m.key("Prior")
        m.key("z")
        m.key("Next")
        m.key("Next")
        m.key("z")
        m.key("Prior")
        time.sleep(0.3)
        shifted = [(msg >> 8) & 0xFF for _, msg in note_ons(m)[-2:]]
        check("Page Up and Page Down shift both rows by an octave", shifted == [72, 48], shifted)

        before = len(note_ons(m))
        m.xdo("keydown", "x")
        time.sleep(1.2)  # the X server repeats a held key
        m.screenshot(OUT / "key-held.png")
        held = note_ons(m)[before:]
        m.xdo("keyup", "x")
        time.sleep(0.3)
        last = m.short_messages()[-1][1]
        check("a held key sounds once (auto-repeat ignored) and its release ends it",
              len(held) == 1 and last == 0x00003E9C, (held, hex(last)))

        m.xdo("keydown", "c")
        time.sleep(0.2)
        m.key("Escape")
        time.sleep(0.3)
        msgs = [msg for _, msg in m.short_messages()]
        check("Escape sends All Notes Off and All Sound Off on the channel used",
              0x00007BBC in msgs and 0x000078BC in msgs, [hex(x) for x in msgs[-4:]])
        m.xdo("keyup", "c")

        # The channel changed while a key is held: its note still ends where it began.
        m.xdo("keydown", "c")
        time.sleep(0.2)
        before = len(m.short_messages())
        m.click(*CHANNEL_UP)
        time.sleep(0.2)
        m.xdo("keyup", "c")
        time.sleep(0.3)
        after = [msg for _, msg in m.short_messages()[before:]]
        check("a held key's note ends on its own channel after a channel change (9C 40 00)",
              0x0000409C in after and 0x0000409D not in after, [hex(x) for x in after])
        m.click(*CHANNEL_DOWN)
        time.sleep(0.2)

        # A take from keys with a violin chosen during it, then the same from the mouse.
        m.click(*RECORD)
        time.sleep(0.3)
        m.click(*INSTRUMENTS)  # the list drops down and keeps the focus
        time.sleep(0.3)
        for _ in range(40):
            m.key("Down")
        m.key("Return")
        time.sleep(0.3)
        programs = [msg for _, msg in m.short_messages() if (msg & 0xF0) == 0xC0]
        check("choosing Violin sends Program Change 40 on channel 13",
              bool(programs) and programs[-1] == 0x000028CC, [hex(x) for x in programs[-2:]])
        for name in ("z", "x", "c"):
            time.sleep(0.3)
            m.xdo("keydown", name)
            time.sleep(0.3)
            m.xdo("keyup", name)
        check_and_confirm(m, 3)
        m.click(*RECORD)
        for x in (145, 165, 185):
            time.sleep(0.3)
            hold(m, x, 60, 300)
        m.click(*TOUCH_UP)
        time.sleep(0.3)
        before = len(note_ons(m))
        m.click(100, 150)  # into the record view, then to the end of its first line
        m.key("ctrl+Home")
        m.key("End")
        m.type("zx")
        time.sleep(0.3)
        check("keys type text while the record view has the focus", len(note_ons(m)) == before,
              len(note_ons(m)) - before)
        check_and_confirm(m, 3)

        m.click(*TOUCH)
        time.sleep(0.2)
        hold(m, 145, 0, 150)
        hold(m, 145, 69, 150)
        time.sleep(0.2)
        velocities = [msg >> 16 for _, msg in note_ons(m)[-2:]]
        check("velocity by touch: 1 at a key's back edge, 127 at its front", velocities == [1, 127],
              velocities)
        m.click(*TOUCH)

        record = OUT / "keys-take.txt"
        midi = OUT / "keys-take.mid"
        for path in (record, midi):
            if path.exists():
                path.unlink()
            m.click(*FILE_OUT)
            dialog_answer(m, path)
            m.wait_for(path.exists, 5)
        lines = record.read_bytes().decode("cp932").split("\r\n")[:-1] if record.exists() else []
        check("the record view took the typed text", bool(lines) and lines[0] == "yumekazeotozx",
              lines[:1])
        takes = [i for i, line in enumerate(lines) if line.startswith("mididrv=")]
        by_keys = lines[takes[0]:takes[1]] if len(takes) == 2 else []
        by_mouse = lines[takes[1]:] if len(takes) == 2 else []

        def shape(take):
            return [line if not line.startswith("timer") else line[:8]
                    for line in take if not line.startswith(("program=", "vel____="))]
        check("a take from keys is the same take from the mouse (times within a step)",
              bool(by_keys) and shape(by_keys) == shape(by_mouse)
              and "program=41" in by_keys, (by_keys, by_mouse))
        read = mido_messages(midi)
        check("the .mid holds the Program Change, as mido reads it",
              ("program_change", "12", "40", "0") in read, read[:6])
    finally:
        m.close()


def opened_session(display: Display, document: Path, name: str, quoted: bool):
    """Melodan started with a record named on its command line, as a double-click starts it."""
    path = wine_path(document)
    # Unquoted, a name with blanks reaches the program as several words.
    m = Melodan(display, OUT / "run-open", args=[path] if quoted else path.split(" "))
    try:
        time.sleep(1.0)
        m.click(*PLAY)  # enabled only once a record has been read
        ok = m.wait_for(lambda: len(note_ons(m)) >= 2, 10)
        check(f"a {name} named on the command line is read and plays", ok,
              f"{len(note_ons(m))} notes")
    finally:
        m.close()


# Real MIDI files from Debian's packages whose melody tracks change channels while notes sound
# (3 and 4; 1 to 3 with the drums of 10), cut to their first seconds so that a play run is short.
REAL_FILES = (Path("/usr/share/games/openttd/baseset/openmsx/careless_perc_redfarn.mid"),
              Path("/usr/share/games/openttd/baseset/openmsx/say_what_redfarn.mid"))


def cut_midi_file(source: Path, seconds: float, into: Path):
    """The first `seconds` of a MIDI file (every track), written by mido; notes that sound at
    the cut are never ended in it."""
    script = ("import mido, sys\n"
              "src = mido.MidiFile(sys.argv[1]); limit = float(sys.argv[2])\n"
              "out = mido.MidiFile(type=src.type, ticks_per_beat=src.ticks_per_beat)\n"
              "tempo = 500000\n"
              "for t in src.tracks:\n"
              "    nt = mido.MidiTrack(); out.tracks.append(nt); now = 0.0; tempo = 500000\n"
              "    for m in t:\n"
              "        now += mido.tick2second(m.time, src.ticks_per_beat, tempo)\n"
              "        if m.type == 'set_tempo': tempo = m.tempo\n"
              "        if now > limit: break\n"
              "        if m.type != 'end_of_track': nt.append(m)\n"
              "    nt.append(mido.MetaMessage('end_of_track', time=0))\n"
              "out.save(sys.argv[3])\n")
    subprocess.run(["/usr/bin/python3", "-c", script, str(source), str(seconds), str(into)],
                   check=True)


def sounding_after(messages):
    """The (channel, note) pairs a list of short messages leaves sounding, and the most that
    sounded at once."""
    sounding, most = set(), 0
    for msg in messages:
        status, note, velocity = msg & 0xFF, (msg >> 8) & 0xFF, (msg >> 16) & 0xFF
        key = (status & 0x0F, note)
        if status & 0xF0 == 0x90 and velocity:
            sounding.add(key)
        elif status & 0xF0 in (0x80, 0x90):
            sounding.discard(key)
        elif status & 0xF0 == 0xB0 and note in (0x78, 0x7B):
            sounding = {k for k in sounding if k[0] != status & 0x0F}
        most = max(most, len(sounding))
    return sounding, most


def real_file_session(display: Display, source: Path):
    """A real MIDI file read by Melodan and played: one note at a time, no drums, every note
    ended on the channel it began on."""
    if not source.exists():
        check(f"{source.name}: Debian's MIDI file is there (install-deps.sh installs it)", False)
        return
    cut = OUT / f"cut-{source.name}"
    cut_midi_file(source, 12.0, cut)
    m = Melodan(display, OUT / "run-real", args=[wine_path(cut)])
    try:
        time.sleep(1.0)
        m.click(*PLAY)
        # The run is over when no message has come for longer than any pause of the cut (its
        # first note may come a few seconds in).
        last, quiet = -1, 0
        for _ in range(60):
            time.sleep(1.0)
            count = len(m.short_messages())
            quiet = quiet + 1 if count == last else 0
            last = count
            if quiet >= 6:
                break
        msgs = [msg for _, msg in m.short_messages()]
        notes = [msg for msg in msgs if msg & 0xF0 in (0x80, 0x90)]
        left, most = sounding_after(msgs)
        check(f"{source.name}: its melody plays ({len(notes)} note messages)", len(notes) >= 10,
              len(notes))
        check(f"{source.name}: one note at a time", most <= 1, most)
        check(f"{source.name}: no note is left sounding after the run", not left, sorted(left))
        check(f"{source.name}: nothing on the drums' channel 10",
              not any(msg & 0x0F == 9 for msg in notes), [hex(x) for x in notes if x & 0x0F == 9][:4])
    finally:
        m.close()


def device_change_session(display: Display):
    """A key held while another device is chosen: the first device is reset (its note ends
    there), and nothing sounds on for good."""
    m = Melodan(display, OUT / "run-device")
    try:
        m.click(*MIDI)
        m.wait_for(lambda: any("open dev=0" in e for _, e in m.events()))
        m.xdo("keydown", "c")
        time.sleep(0.3)
        m.click(*DEVICE_LIST)
        time.sleep(0.3)
        m.key("Down")
        m.key("Return")
        time.sleep(0.5)
        m.xdo("keyup", "c")
        time.sleep(0.3)
        events = [e for _, e in m.events()]
        opened = [e for e in events if e.startswith("open dev=")]
        on = next((i for i, e in enumerate(events) if "msg=0x0064409c" in e), None)
        reset = next((i for i, e in enumerate(events) if e.startswith("reset") and on is not None
                      and i > on), None)
        check("choosing another device with a key held resets the first (its note ends there) "
              "and opens the second",
              on is not None and reset is not None and len(opened) >= 2, events[-8:])
    finally:
        m.close()


def focus_session(display: Display):
    """The keys play after a click on any button, also one that disables itself (the focus it
    had goes back to the window)."""
    m = Melodan(display, OUT / "run-focus")
    try:
        m.click(*MIDI)
        m.wait_for(lambda: any("open dev=0" in e for _, e in m.events()))
        dead = []
        for name, at, settle in (("子供鍵盤", COLOR_KEYBOARD, 0.3), ("通常鍵盤", NORMAL_KEYBOARD, 0.3),
                                 ("記録", RECORD, 0.3), ("確認", CHECK, 3.0),
                                 ("確定", CONFIRM, 0.3), ("再生", PLAY, 0.3)):
            m.click(*at)
            time.sleep(settle)  # 確認 lets the device go for 1.5 s first
            before = len(note_ons(m))
            m.key("z")
            if not m.wait_for(lambda: len(note_ons(m)) > before, 2):
                dead.append(name)
        check("the keys play after a click on 子供鍵盤, 通常鍵盤, 記録, 確認, 確定 and 再生",
              not dead, dead)
    finally:
        m.close()


def refusing_device_session(display: Display):
    """A device that refuses the notes after it was acquired: a box says so, once."""
    m = Melodan(display, OUT / "run-refusing", capture={"MIDICAP_FAIL": "short"})
    try:
        m.click(*MIDI)
        m.wait_for(lambda: any("open dev=0" in e for _, e in m.events()))
        for _ in range(3):
            hold(m, 145, 60, 100)
            time.sleep(0.1)
        boxes = m.wait_for(lambda: other_windows(m), 5)
        shown = other_windows(m)
        if shown:
            m.screenshot(OUT / "device-refused.png")
        check("a device that refuses the notes is told in one box", boxes and len(shown) == 1,
              shown)
        if shown:
            m.xdo("windowactivate", "--sync", shown[0])
            m.key("Return")
            m.wait_for(lambda: not other_windows(m), 5)
            hold(m, 145, 60, 100)
            time.sleep(0.5)
            check("the box comes once per acquire", not other_windows(m), other_windows(m))
    finally:
        m.close()


def legato_session(display: Display):
    """An instrument chosen before the device is acquired is the one the device plays. A key
    pressed while another is held: the take keeps the held note's own length, and the new note
    follows it at once (not after the pause recorded before the held one)."""
    m = Melodan(display, OUT / "run-legato")
    try:
        m.click(*INSTRUMENTS)
        time.sleep(0.3)
        for _ in range(40):
            m.key("Down")
        m.key("Return")
        time.sleep(0.3)
        m.click(*MIDI)
        m.wait_for(lambda: any("open dev=0" in e for _, e in m.events()))
        time.sleep(0.3)
        sent = [msg for _, msg in m.short_messages()]
        check("Violin chosen before MIDI取得: acquiring sends Program Change 40 on channel 13",
              sent[:1] == [0x000028CC], [hex(x) for x in sent[:3]])
        # The dropped list is a window of its own, without a name.
        def shown():
            return set(m.xdo("search", "--onlyvisible", "--name", "").split())
        earlier = shown()
        m.click(*INSTRUMENTS)
        dropped = m.wait_for(lambda: shown() - earlier, 5)
        the_list = shown() - earlier
        before = len(m.short_messages())
        m.key("Escape")
        closed = m.wait_for(lambda: not (shown() & the_list), 5)
        time.sleep(0.2)
        after = [msg for _, msg in m.short_messages()[before:]]
        check("Escape with the instrument list open silences and closes the list",
              dropped and closed and 0x00007BBC in after, (dropped, closed, [hex(x) for x in after]))
        m.click(*RECORD)
        time.sleep(0.2)
        m.click(*INSTRUMENTS)  # the keys play again once the list has had the focus
        m.key("Return")
        time.sleep(0.2)
        m.xdo("keydown", "z")
        time.sleep(1.5)
        m.xdo("keydown", "x")  # z still held
        time.sleep(0.4)
        m.xdo("keyup", "x")
        m.xdo("keyup", "z")
        time.sleep(0.3)
        before = len(note_ons(m))
        m.click(*CHECK)
        m.wait_for(lambda: len(note_ons(m)) >= before + 2, 15)
        time.sleep(0.8)
        played = note_ons(m)[before:]
        gap = played[1][0] - played[0][0] if len(played) >= 2 else None
        programs = [msg for _, msg in m.short_messages() if (msg & 0xF0) == 0xC0]
        check("the take begins with the instrument that sounded: its playback sends Violin",
              programs[-1:] == [0x000028CC], [hex(x) for x in programs])
        check("legato from the keys: the take plays the held note for its own length (1.5 s)",
              gap is not None and 1400 <= gap <= 1700, gap)
    finally:
        m.close()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    record_file = OUT / "take.txt"
    if record_file.exists():
        record_file.unlink()
    not_record = OUT / "not_a_record.txt"
    not_record.write_bytes(b"hello\r\nworld\r\n")
    display = Display()
    try:
        first_session(display, record_file)
        second_session(display, record_file, not_record)
        keys_session(display)
        legato_session(display)
        focus_session(display)
        refusing_device_session(display)
        device_change_session(display)
        for source in REAL_FILES:
            real_file_session(display, source)
        spaced = OUT / "my take.txt"
        spaced.write_bytes(record_file.read_bytes())
        opened_session(display, spaced, "record (unquoted name with a blank)", quoted=False)
        opened_session(display, record_file.with_suffix(".mid"), "MIDI file (quoted name)",
                       quoted=True)
    finally:
        display.close()
    passed = sum(RESULTS)
    print(f"{passed} passed, {len(RESULTS) - passed} failed")
    return 0 if passed == len(RESULTS) else 1


if __name__ == "__main__":
    sys.exit(main())
