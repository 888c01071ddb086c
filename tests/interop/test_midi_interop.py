#!/usr/bin/env python3
"""Our Standard MIDI Files against readers and writers we did not write: mido (python3-mido) and
midicsv/csvmidi (midicsv).

Runs the native MelodanConvert (build/native/tools/record_convert/MelodanConvert, or the path
given as the first argument):
- a record made the keyboard's way becomes a .mid that mido and midicsv read with the record's
  events at the record's times (ticks, and seconds through the tempo);
- files that mido writes and that csvmidi makes from a CSV become the expected record lines;
- the record comes back byte for byte; bad input fails with status 1 and a message.
Prints each failed check and exits 1 when there is one.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from system_mido import mido  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONVERTER = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
    ROOT / "build/native/tools/record_convert/MelodanConvert"

NOTE_NAMES = ["ド    ", "ド＃  ", "レ    ", "レ＃  ", "ミ    ", "ファ  ",
              "ファ＃", "ソ    ", "ソ＃  ", "ラ    ", "ラ＃  ", "シ    "]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(what)
        print(f"FAIL {what}\n  got:      {got!r}\n  expected: {expected!r}")


def note_on(n):
    return f"noteon_={n:05d} . {NOTE_NAMES[n % 12]}   オクタ={n // 12 - 2}"


def note_off(n):
    return f"noteoff={n:05d}"


def write_record(path, lines):
    path.write_bytes("".join(line + "\r\n" for line in lines).encode("cp932"))


def read_record(path):
    return path.read_bytes().decode("cp932").split("\r\n")[:-1]


def convert(source, target):
    return subprocess.run([str(CONVERTER), str(source), str(target)], capture_output=True)


# A take the keyboard's way: pauses and lengths, a middle press while the left is held (64 is
# cut by 67), two releases of 67, a volume change between notes; then a line a user added.
RECORD = [
    "yumekazeoto", "mididrv=-1", "channel=3", "vel____=90",
    "timer2_=250", note_on(60), "timer1_=500", note_off(60),
    "vel____=70",
    "timer2_=100", note_on(64), "timer2_=50", note_on(67),
    "timer1_=300", note_off(67), "timer1_=100", note_off(67),
    "メモ：ここまで",
]
# (absolute ms, kind, note, velocity) of the events the record sounds, on channel 3 (index 2).
SOUNDS = [
    (250, "note_on", 60, 90), (750, "note_on", 60, 0),
    (850, "note_on", 64, 70), (900, "note_off", 64, 0), (900, "note_on", 67, 70),
    (1200, "note_on", 67, 0), (1300, "note_on", 67, 0),
]
TEXTS = [(0, "mididrv=-1"), (0, "vel____=90"), (750, "vel____=70"), (1300, "メモ：ここまで")]


def our_file_read_by_mido(mid_path):
    mid = mido.MidiFile(str(mid_path))
    check("mido: format, division, tracks", (mid.type, mid.ticks_per_beat, len(mid.tracks)),
          (0, 500, 1))
    tick, tempo, sounds, texts, name, prefix = 0, None, [], [], None, None
    for msg in mid.tracks[0]:
        tick += msg.time
        if msg.type == "set_tempo":
            tempo = msg.tempo
        elif msg.type == "track_name":
            name = msg.name
        elif msg.type == "channel_prefix":
            prefix = msg.channel
        elif msg.type == "text":
            texts.append((tick, msg.text.encode("latin1").decode("cp932")))
        elif msg.type in ("note_on", "note_off"):
            check("mido: channel of the notes", msg.channel, 2)
            sounds.append((tick, msg.type, msg.note, msg.velocity))
    check("mido: tempo", tempo, 500000)
    check("mido: track name", name, "yumekazeoto")
    check("mido: channel prefix", prefix, 2)
    check("mido: note events at their ticks", sounds, SOUNDS)
    check("mido: the lines it cannot hold as text events", texts, TEXTS)
    # Played as mido plays it: the times in seconds through the tempo are the record's.
    now, played = 0.0, []
    for msg in mid:
        now += msg.time
        if msg.type in ("note_on", "note_off"):
            played.append((round(now * 1000, 6), msg.type, msg.note, msg.velocity))
    check("mido: playback times in seconds", played, [(float(t), k, n, v) for t, k, n, v in SOUNDS])
    check("mido: length in seconds", round(mid.length, 6), 1.3)


def unescape_csv(text):
    return re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]),
                  text.encode("latin1")).decode("cp932")


def our_file_read_by_midicsv(mid_path):
    rows = subprocess.run(["midicsv", str(mid_path)], capture_output=True, check=True,
                          text=True, encoding="latin1").stdout.splitlines()
    rows = [[field.strip() for field in row.split(",", 3)] for row in rows]
    check("midicsv: header", rows[0], ["0", "0", "Header", "0, 1, 500"])
    check("midicsv: name and tempo", [r[2:] for r in rows[2:4]],
          [["Title_t", '"yumekazeoto"'], ["Tempo", "500000"]])
    notes = [(int(r[1]), r[2], r[3]) for r in rows if r[2] in ("Note_on_c", "Note_off_c")]
    expected = [(t, "Note_on_c" if k == "note_on" else "Note_off_c", f"2, {n}, {v}")
                for t, k, n, v in SOUNDS]
    check("midicsv: note events at their ticks", notes, expected)
    texts = [(int(r[1]), unescape_csv(r[3].strip('"'))) for r in rows if r[2] == "Text_t"]
    check("midicsv: text events", texts, TEXTS)
    check("midicsv: end of track", [r[1:3] for r in rows if r[2] == "End_track"],
          [["1300", "End_track"]])


def mido_file_read_by_us(work):
    # Format 1: a conductor track with two tempos; a piano track with a program change, a
    # controller, a pitch bend, two overlapping notes, note-offs as 0x8n; a drum track.
    mid = mido.MidiFile(type=1, ticks_per_beat=480)
    conductor = mido.MidiTrack([
        mido.MetaMessage("set_tempo", tempo=600000, time=0),
        mido.MetaMessage("time_signature", numerator=3, denominator=4, time=0),
        mido.MetaMessage("set_tempo", tempo=300000, time=960),
    ])
    piano = mido.MidiTrack([
        mido.MetaMessage("track_name", name="piano", time=0),
        mido.Message("program_change", channel=4, program=10, time=0),
        mido.Message("control_change", channel=4, control=7, value=90, time=0),
        mido.Message("note_on", channel=4, note=72, velocity=80, time=240),       # 300 ms
        mido.Message("note_on", channel=4, note=76, velocity=80, time=240),       # 600 ms, cuts 72
        mido.Message("note_off", channel=4, note=72, velocity=64, time=240),      # ended already
        mido.Message("pitchwheel", channel=4, pitch=100, time=0),
        mido.Message("note_off", channel=4, note=76, velocity=64, time=240),      # 1200 ms
        mido.Message("note_on", channel=4, note=79, velocity=100, time=480),      # 1500 ms
        mido.Message("note_off", channel=4, note=79, velocity=0, time=240),       # 1650 ms
    ])
    drums = mido.MidiTrack([mido.Message("note_on", channel=9, note=36, velocity=100, time=0)])
    mid.tracks.extend([conductor, piano, drums])
    source, target = work / "mido.mid", work / "mido.txt"
    mid.save(str(source))
    run = convert(source, target)
    check("mido file: converted", run.returncode, 0)
    check("mido file: record lines", read_record(target), [
        "yumekazeoto", "channel=5", "program=11", "vel____=80",
        "timer2_=300", note_on(72), "timer1_=300", note_off(72), note_on(76), "timer1_=600",
        note_off(76), "vel____=100", "timer2_=300", note_on(79), "timer1_=150", note_off(79),
    ])
    report = run.stderr.decode("utf-8")
    for item in ("ほかのトラック 1 個（音符 1 個）", "高い音に途中で切られた音符 1 個",
                 "コントロールチェンジ 1 個", "ピッチベンド 1 個"):
        check(f"mido file: reported {item}", item in report, True)
    # On to a file of ours: the onsets stay where they were (mido's own clock).
    back = work / "mido_back.mid"
    check("mido file: back to MIDI", convert(target, back).returncode, 0)
    onsets = lambda m: [round(t, 3) for t, msg in timed(m) if msg.type == "note_on" and
                        msg.velocity > 0]
    check("mido file: onsets kept", onsets(mido.MidiFile(str(back))), [0.3, 0.6, 1.5])


def timed(mid):
    now = 0.0
    for msg in mid:
        now += msg.time
        yield now, msg


def csvmidi_file_read_by_us(work):
    csv = work / "made.csv"
    # 96 ticks a quarter; 400000 µs a quarter, then 800000 from tick 192.
    csv.write_text("\n".join([
        "0, 0, Header, 0, 1, 96",
        "1, 0, Start_track",
        "1, 0, Title_t, \"a tune\"",
        "1, 0, Tempo, 400000",
        "1, 48, Note_on_c, 0, 60, 100",
        "1, 96, Note_off_c, 0, 60, 0",
        "1, 192, Tempo, 800000",
        "1, 192, Note_on_c, 1, 62, 100",
        "1, 240, Note_on_c, 1, 62, 0",
        "1, 300, End_track",
        "0, 0, End_of_file",
    ]) + "\n")
    mid, txt = work / "made.mid", work / "made.txt"
    subprocess.run(["csvmidi", str(csv), str(mid)], check=True)
    run = convert(mid, txt)
    check("csvmidi file: converted", run.returncode, 0)
    check("csvmidi file: record lines", read_record(txt), [
        "yumekazeoto", "channel=1", "vel____=100",
        "timer2_=200", note_on(60), "timer1_=200", note_off(60),
        "channel=2", "timer2_=400", note_on(62), "timer1_=400", note_off(62),
        "timer2_=500",
    ])


def bad_input(work):
    source = work / "record.txt"
    mid = work / "record.mid"
    truncated = work / "truncated.mid"
    truncated.write_bytes(mid.read_bytes()[:40])
    out = work / "never.txt"
    run = convert(truncated, out)
    check("truncated file: status 1", run.returncode, 1)
    check("truncated file: message with the offset", "オフセット 14" in run.stderr.decode(), True)
    check("truncated file: no output", out.exists(), False)
    check("truncated file: no temporary file", list(work.glob("never.txt*")), [])
    folder = work / "a folder"
    folder.mkdir()
    run = convert(source, folder)
    check("output is a folder: status 1", run.returncode, 1)
    check("output is a folder: no temporary file left", list(work.glob("a folder*.part")), [])
    plain = work / "plain.txt"
    plain.write_bytes(b"hello\r\n")
    check("not a record: status 1", convert(plain, out).returncode, 1)
    check("no arguments: status 2",
          subprocess.run([str(CONVERTER)], capture_output=True).returncode, 2)
    check("--help: status 0", subprocess.run([str(CONVERTER), "--help"],
                                             capture_output=True).returncode, 0)
    check("record still there", source.exists(), True)


def program_lines_and_track_choice(work):
    """A record's program= line is a Program Change for mido; a file of several tracks gives its
    melody (not the drums on channel 10, not the bass), --list shows the tracks, --track N takes
    one."""
    record, mid = work / "program.txt", work / "program.mid"
    write_record(record, ["yumekazeoto", "mididrv=0", "channel=13", "vel____=100", "program=41",
                          "timer2_=100", note_on(60), "timer1_=200", note_off(60)])
    check("program record to MIDI", convert(record, mid).returncode, 0)
    programs = [(m.channel, m.program) for m in mido.MidiFile(str(mid)).tracks[0]
                if m.type == "program_change"]
    check("mido reads the Program Change", programs, [(12, 40)])
    back = work / "program_back.txt"
    convert(mid, back)
    check("the program record comes back byte for byte", back.read_bytes(), record.read_bytes())

    song = mido.MidiFile(ticks_per_beat=480)
    for name, channel, notes in (("Drums", 9, [70, 72, 74, 76, 78, 80]),
                                 ("Bass", 1, [36, 38, 40, 41]),
                                 ("Melody", 0, [72, 74, 76, 60, 55])):
        track = mido.MidiTrack()
        track.append(mido.MetaMessage("track_name", name=name))
        for n in notes:
            track.append(mido.Message("note_on", channel=channel, note=n, velocity=90, time=0))
            track.append(mido.Message("note_off", channel=channel, note=n, velocity=0, time=240))
        song.tracks.append(track)
    source, target = work / "song.mid", work / "song.txt"
    song.save(str(source))
    run = convert(source, target)
    check("several tracks: converted", run.returncode, 0)
    check("several tracks: the melody is taken",
          [l for l in read_record(target) if l.startswith("noteon_=")],
          [note_on(n) for n in (72, 74, 76, 60, 55)])
    check("several tracks: the choice is told", "トラック 3「Melody」" in run.stderr.decode(), True)
    listing = subprocess.run([str(CONVERTER), "--list", str(source)], capture_output=True)
    lines = listing.stdout.decode().splitlines()
    check("--list: status 0", listing.returncode, 0)
    check("--list: one line a track, the choice marked", lines[1:],
          ["  1\tDrums\tch 10\t6 音\t70-80\t(打楽器)", "  2\tBass\tch 2\t4 音\t36-41",
           "* 3\tMelody\tch 1\t5 音\t55-76"])
    chosen = subprocess.run([str(CONVERTER), "--track", "2", str(source), str(target)],
                            capture_output=True)
    check("--track 2: status 0", chosen.returncode, 0)
    check("--track 2: the bass is taken",
          [l for l in read_record(target) if l.startswith("noteon_=")],
          [note_on(n) for n in (36, 38, 40, 41)])
    for bad in ("0", "4", "x"):
        run = subprocess.run([str(CONVERTER), "--track", bad, str(source), str(target)],
                             capture_output=True)
        check(f"--track {bad}: refused", run.returncode in (1, 2), True)


def main():
    if not CONVERTER.exists():
        print(f"no converter at {CONVERTER}: build the native preset first")
        return 1
    with tempfile.TemporaryDirectory() as directory:
        work = pathlib.Path(directory)
        record, mid, back = work / "record.txt", work / "record.mid", work / "back.txt"
        write_record(record, RECORD)
        check("record to MIDI", convert(record, mid).returncode, 0)
        our_file_read_by_mido(mid)
        our_file_read_by_midicsv(mid)
        check("MIDI back to the record", convert(mid, back).returncode, 0)
        check("the record comes back byte for byte", back.read_bytes(), record.read_bytes())
        mido_file_read_by_us(work)
        csvmidi_file_read_by_us(work)
        bad_input(work)
        program_lines_and_track_choice(work)
    print(f"midi interop: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
