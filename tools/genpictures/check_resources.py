#!/usr/bin/env python3
"""Checks the committed files in keyboard/resources/ (standard library only,
so it runs where the picture generator's Python packages are missing).

The program finds the key under the mouse from fixed columns and draws the
pictures with the 16-colour palette, so a picture that drifts by a pixel or
changes format breaks the program without any compile error: hence these
checks. Exit status 0 when all pass, 1 otherwise.
"""

import html.parser
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "keyboard", "resources")

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREY, WHITE = (0, 0, 0), (128, 128, 128), (255, 255, 255)
RED, YELLOW, LIME, AQUA = (255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255)
SILVER, FUCHSIA, OLIVE = (192, 192, 192), (255, 0, 255), (128, 128, 0)
PITCH = [RED, YELLOW, LIME, AQUA, SILVER, FUCHSIA, OLIVE]  # C D E F G A B
BLACK_KEYS = [(12, 23), (36, 47), (72, 83), (96, 107), (119, 131)]


class Failed(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Failed(what)


def read(name):
    with open(os.path.join(RES, name), "rb") as f:
        return f.read()


def parse_dib(data, at, want_w, want_h):
    """Reads a 4-bpp BITMAPINFOHEADER DIB at `at`; returns (palette, pixel
    function, end of the pixel data)."""
    (size, w, h, planes, bpp, comp, _, _, _, used, _) = struct.unpack_from(
        "<IiiHHIIiiII", data, at)
    expect(size == 40, f"info header size {size}, want 40")
    expect((w, h) == (want_w, want_h), f"size {w}x{h}, want {want_w}x{want_h}")
    expect(planes == 1, f"planes {planes}")
    expect(bpp == 4, f"biBitCount {bpp}, want 4")
    expect(comp == 0, f"biCompression {comp}, want 0 (BI_RGB)")
    expect(used in (0, 16), f"biClrUsed {used}")
    pal_at = at + 40
    pal = [(data[pal_at + 4 * i + 2], data[pal_at + 4 * i + 1], data[pal_at + 4 * i])
           for i in range(16)]
    for i, (got, want) in enumerate(zip(pal, PALETTE)):
        expect(got == want, f"palette entry {i} is {got}, want {want}")
    bits = pal_at + 64
    stride = ((w * 4 + 31) // 32) * 4
    rows = abs(h)
    return pal, bits, stride, rows


class Bmp:
    def __init__(self, name):
        data = read(name)
        expect(data[:2] == b"BM", f"{name}: not a BMP")
        file_size, off = struct.unpack_from("<I", data, 2)[0], struct.unpack_from("<I", data, 10)[0]
        expect(file_size == len(data), f"{name}: bfSize {file_size} but file is {len(data)}")
        pal, bits, stride, rows = parse_dib(data, 14, 700, 70)
        expect(off == bits, f"{name}: bfOffBits {off}, want {bits}")
        expect(len(data) >= bits + stride * rows, f"{name}: pixel data cut short")
        self.data, self.bits, self.stride, self.pal = data, bits, stride, pal

    def __call__(self, x, y):
        row = self.bits + (69 - y) * self.stride  # stored bottom-up
        b = self.data[row + x // 2]
        return self.pal[b >> 4 if x % 2 == 0 else b & 15]


TESTS = []


def test(fn):
    TESTS.append(fn)
    return fn


@test
def both_keyboards_are_700x70_16_colour_bmps():
    Bmp("keyboard_normal.bmp")
    Bmp("keyboard_color.bmp")


def is_black_key_column(x):
    return any(a <= x % 140 <= b for a, b in BLACK_KEYS)


@test
def normal_keyboard_layout():
    p = Bmp("keyboard_normal.bmp")
    expect(p(5, 60) == WHITE, "(5,60) should be white")
    expect(p(17, 20) == BLACK, "(17,20) should be black (C#)")
    expect(p(5, 69) == BLACK, "row 69 should be a black line")
    # Grey separator on the first column of every white key, and the edge.
    for k in range(35):
        expect(p(20 * k, 60) == GREY, f"no grey separator at x={20 * k}")
        for x in range(20 * k + 1, 20 * k + 20 - (k == 34)):
            expect(p(x, 60) == WHITE, f"({x},60) should be white")
    expect(p(699, 60) == GREY, "no grey line on the right edge")
    for x in range(700):
        expect(p(x, 69) == BLACK, f"({x},69) should be black")
        # Black keys exactly in their columns and rows 0..44.
        want = BLACK if is_black_key_column(x) else None
        for y in (0, 30, 44):
            got = p(x, y)
            if want:
                expect(got == BLACK, f"({x},{y}) should be a black key")
            else:
                expect(got != BLACK, f"({x},{y}) should not be a black key")
        expect(p(x, 45) != BLACK, f"({x},45) below the black keys is black")


@test
def colour_keyboard_fills_octaves_two_to_four_by_pitch():
    p = Bmp("keyboard_color.bmp")
    expect(p(145, 60) == RED, "(145,60): C of octave 2 should be red")
    expect(p(165, 60) == YELLOW, "(165,60): D of octave 2 should be yellow")
    expect(p(5, 60) == WHITE, "(5,60): octave 1 should stay white")
    expect(p(545, 60) == OLIVE, "(545,60): B of octave 4 should be olive")
    expect(p(565, 60) == WHITE, "(565,60): octave 5 should stay white")
    for k in range(35):
        want = PITCH[k % 7] if 7 <= k < 28 else WHITE
        # Row 46 lies between the black keys and the note names.
        for x in range(20 * k + 1, 20 * k + 20 - (k == 34)):
            got = p(x, 46)
            expect(got == want, f"white key {k} at ({x},46) is {got}, want {want}")


@test
def keyboards_differ_only_in_the_white_key_fill():
    n, c = Bmp("keyboard_normal.bmp"), Bmp("keyboard_color.bmp")
    for y in range(70):
        for x in range(700):
            a, b = n(x, y), c(x, y)
            if a != b:
                expect(140 <= x < 560 and a == WHITE and 1 <= x % 20,
                       f"({x},{y}) differs outside the coloured white keys")


@test
def note_names_on_keys_eleven_to_twenty_four_only():
    n, c = Bmp("keyboard_normal.bmp"), Bmp("keyboard_color.bmp")
    for k in range(35):
        ink = 0
        for y in range(45, 69):
            for x in range(20 * k + 1, 20 * k + 20 - (k == 34)):
                if c(x, y) == BLACK and n(x, y) != BLACK:
                    ink += 1
                    expect(47 <= y <= 67, f"note name ink at ({x},{y}) outside rows 47..67")
        if 11 <= k <= 24:
            expect(ink >= 20, f"white key {k} has too little name ink ({ink})")
        else:
            expect(ink == 0, f"white key {k} should carry no name")


@test
def icon_is_a_single_32x32_16_colour_image():
    data = read("melodan.ico")
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    expect((reserved, kind, count) == (0, 1, 1), f"ICONDIR {reserved},{kind},{count}")
    w, h, colours, res0, planes, bpp, size, off = struct.unpack_from("<BBBBHHII", data, 6)
    expect((w, h) == (32, 32), f"entry size {w}x{h}")
    expect(colours == 16 and res0 == 0, f"bColorCount {colours}, bReserved {res0}")
    expect(bpp in (0, 4), f"entry wBitCount {bpp}")
    expect(off == 22 and off + size == len(data), f"entry offset {off}, size {size}, file {len(data)}")
    _, bits, stride, rows = parse_dib(data, off, 32, 64)
    xor_size, and_size = 16 * 32, 4 * 32
    expect(stride * 32 == xor_size, "XOR row size")
    expect(bits + xor_size + and_size == len(data), "XOR and AND masks do not fill the image")


@test
def resource_script_names_files_that_exist():
    text = read("melodan.rc")
    expect(all(b < 128 for b in text), "melodan.rc should stay ASCII")
    text = text.decode("ascii")
    want = {"MAINICON": ("ICON", "melodan.ico"),
            "KEYBOARD_NORMAL": ("BITMAP", "keyboard_normal.bmp"),
            "KEYBOARD_COLOR": ("BITMAP", "keyboard_color.bmp")}
    for name, (kind, path) in want.items():
        m = re.search(rf'^\s*{name}\s+{kind}\s+"([^"]+)"', text, re.M)
        expect(m and m.group(1) == path, f"{name} {kind} \"{path}\" missing")
        expect(os.path.exists(os.path.join(RES, path)), f"{path} missing")
    first_icon = re.search(r'^\s*(\w+)\s+ICON\s', text, re.M)
    expect(first_icon.group(1) == "MAINICON", "MAINICON should be the first icon")


VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
        "meta", "source", "track", "wbr"}


class TagChecker(html.parser.HTMLParser):
    """HTML lets a writer leave some end tags out; the help writes them all,
    so a tag left open is a slip that browsers would hide from view."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.charset = [], [], None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"]
        if tag == "script":
            self.errors.append("has a script")
        for key in ("src", "href"):
            v = a.get(key) or ""
            if re.match(r"[a-z]+:|//", v) and not v.startswith("mailto:"):
                self.errors.append(f"external resource {v}")
        if tag == "link":
            self.errors.append("has a link element")
        if tag not in VOID:
            self.stack.append((tag, self.getpos()))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1][0] != tag:
            open_tag = self.stack[-1] if self.stack else None
            self.errors.append(f"</{tag}> at {self.getpos()} closes {open_tag}")
            return
        self.stack.pop()


@test
def help_page_is_well_formed_utf8_html():
    raw = read("melodan_README.htm")
    text = raw.decode("utf-8")  # raises if it is not UTF-8
    expect(text.lower().startswith("<!doctype html>"), "no <!DOCTYPE html>")
    checker = TagChecker()
    checker.feed(text)
    checker.close()
    expect(checker.charset and checker.charset.upper() == "UTF-8", "no <meta charset=\"UTF-8\">")
    expect(not checker.errors, "; ".join(checker.errors[:5]))
    expect(not checker.stack, f"unclosed tags: {checker.stack[:5]}")
    ids = re.findall(r'\bid="([^"]+)"', text)
    expect(len(ids) == len(set(ids)), "duplicate id")
    for ref in re.findall(r'href="#([^"]+)"', text):
        expect(ref in ids, f"link to missing #{ref}")


@test
def help_page_tells_of_every_way_to_play():
    text = read("melodan_README.htm").decode("utf-8")
    # The computer keys, the instrument list and touch, as the window names them.
    for words in ("PageUp", "PageDown", "Esc", "<kbd>Z</kbd>", "<kbd>Q</kbd>", "音色（ＧＭ）",
                  "タッチで強弱", ".mid"):
        expect(words in text, f"the help page says nothing of {words}")
    # Every key a record may hold is explained.
    with open(os.path.join(RES, "..", "record", "record_format.h"), encoding="utf-8") as f:
        header = f.read()
    keys = re.findall(r'inline constexpr char k\w+\[\] = "(\w{7}=)";', header)
    expect(len(keys) >= 8, f"record keys not found in record_format.h: {keys}")
    for key in keys:
        expect(f"<code>{key}</code>" in text, f"the help page does not explain {key}")


def main():
    passed = failed = 0
    for t in TESTS:
        try:
            t()
        except (Failed, OSError, struct.error, UnicodeDecodeError) as e:
            failed += 1
            print(f"FAIL {t.__name__}: {e}")
        else:
            passed += 1
            print(f"ok   {t.__name__}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
