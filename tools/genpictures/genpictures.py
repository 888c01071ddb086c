#!/usr/bin/python3
"""Writes the keyboard pictures and the program icon into keyboard/resources/.

The outputs are committed, so building the program never needs Python.  The
pictures are 16-colour because the program draws them with the plain Windows
palette; every pixel is chosen from that palette here, and text is drawn
without anti-aliasing so that no in-between shades are needed.
"""

import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "keyboard", "resources")
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"

# The standard 16-colour Windows palette, in its usual order, so that index n
# means the same colour to every 4-bit reader.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

WIDTH, HEIGHT = 700, 70
KEY_W = 20
OCTAVES = 5
WHITE_KEYS = OCTAVES * 7
OCTAVE_W = 7 * KEY_W
BLACK_KEY_BOTTOM = 44  # last row of the black keys
BOTTOM_LINE = HEIGHT - 1
# Columns of the black keys inside one octave (first, last), C# D# F# G# A#.
# The keyboard window must find the key under the mouse with these columns.
BLACK_KEYS = [(12, 23), (36, 47), (72, 83), (96, 107), (119, 131)]

# Fill of the white keys C D E F G A B on the children's keyboard.
PITCH_COLOURS = [RED, YELLOW, LIME, AQUA, SILVER, FUCHSIA, OLIVE]
COLOURED_OCTAVES = (1, 2, 3)
# White keys that carry a note name: the G of the second octave up to the F
# of the fourth, the range a child's song usually needs.
NAMED_FIRST_KEY = 11
NAMES = ["ソ", "ラ", "シ", "ド", "レ", "ミ", "ファ",
         "ソ", "ラ", "シ", "ド", "レ", "ミ", "ファ"]
TEXT_TOP, TEXT_BOTTOM = 47, 67


def separator_columns():
    """Grey lines: the left edge of every white key, and the right edge."""
    return [k * KEY_W for k in range(WHITE_KEYS)] + [WIDTH - 1]


def draw_keyboard(coloured):
    img = Image.new("P", (WIDTH, HEIGHT), WHITE)
    img.putpalette([c for rgb in PALETTE for c in rgb])
    d = ImageDraw.Draw(img)
    if coloured:
        for j in COLOURED_OCTAVES:
            for n, colour in enumerate(PITCH_COLOURS):
                x0 = j * OCTAVE_W + n * KEY_W
                d.rectangle([x0, 0, x0 + KEY_W - 1, BOTTOM_LINE - 1],
                            fill=colour)
    for x in separator_columns():
        d.line([x, 0, x, BOTTOM_LINE - 1], fill=GREY)
    for j in range(OCTAVES):
        for first, last in BLACK_KEYS:
            d.rectangle([j * OCTAVE_W + first, 0,
                         j * OCTAVE_W + last, BLACK_KEY_BOTTOM], fill=BLACK)
    d.line([0, BOTTOM_LINE, WIDTH - 1, BOTTOM_LINE], fill=BLACK)
    if coloured:
        for i, name in enumerate(NAMES):
            draw_name(img, NAMED_FIRST_KEY + i, name)
    return img


def glyph(text, size):
    """The ink of `text` as a cropped mask (255 = ink) and its top row
    relative to the pen position, so glyphs can share a baseline."""
    font = ImageFont.truetype(FONT, size)
    pen = size // 2
    canvas = Image.new("L", (4 * size, 3 * size), 0)
    d = ImageDraw.Draw(canvas)
    d.fontmode = "1"  # no anti-aliasing: only whole pixels of ink
    d.text((pen, pen), text, font=font, fill=255)
    box = canvas.getbbox()
    ink = canvas.crop(box)
    # One-pixel strokes drown on the coloured keys and vanish when the
    # program shrinks the keyboard; doubling each stroke sideways keeps the
    # names readable at both sizes.
    bold = Image.new("L", (ink.width + 1, ink.height), 0)
    bold.paste(ink, (0, 0))
    bold.paste(255, (1, 0), ink)
    return bold, box[1] - pen


def name_mask(name):
    if len(name) == 1:
        return glyph(name, 16)[0]
    # Two kana do not fit a 19-pixel key at the size of the others, so they
    # sit side by side smaller, on a common baseline so that the small kana
    # stays low as it is printed.
    parts = [glyph(ch, 12) for ch in name]
    top = min(t for _, t in parts)
    gap = 1
    width = sum(m.width for m, _ in parts) + gap * (len(parts) - 1)
    height = max(t - top + m.height for m, t in parts)
    canvas = Image.new("L", (width, height), 0)
    x = 0
    for m, t in parts:
        canvas.paste(m, (x, t - top))
        x += m.width + gap
    return canvas


def draw_name(img, key, name):
    mask = name_mask(name)
    inner_left = key * KEY_W + 1  # column 0 of the key is the grey line
    inner_w = KEY_W - 1
    inner_h = TEXT_BOTTOM - TEXT_TOP + 1
    if mask.width > inner_w or mask.height > inner_h:
        sys.exit(f"note name {name} does not fit its key")
    x = inner_left + (inner_w - mask.width + 1) // 2
    y = TEXT_TOP + (inner_h - mask.height + 1) // 2
    img.paste(BLACK, (x, y, x + mask.width, y + mask.height), mask)


def pack_4bpp_rows(img):
    """Bottom-up rows, two pixels a byte (left pixel high), 4-byte aligned."""
    w, h = img.size
    px = img.load()
    stride = ((w * 4 + 31) // 32) * 4
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            v = px[x, y]
            if not 0 <= v < 16:
                raise ValueError("pixel outside the 16-colour palette")
            if x % 2 == 0:
                row[x // 2] |= v << 4
            else:
                row[x // 2] |= v
        rows.append(bytes(row))
    return b"".join(rows)


def palette_bytes():
    return b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in PALETTE)


def info_header(width, height, image_size):
    # biClrUsed = 16 spells the palette length out for readers that do not
    # derive it from biBitCount.
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0,
                       image_size, 2835, 2835, 16, 0)


def bmp_bytes(img):
    pixels = pack_4bpp_rows(img)
    offset = 14 + 40 + 64
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return (head + info_header(img.width, img.height, len(pixels))
            + palette_bytes() + pixels)


def draw_icon():
    """32x32 icon: a few piano keys and a note on a navy tile.

    Returns the picture and its transparency (True = transparent)."""
    img = Image.new("P", (32, 32), NAVY)
    img.putpalette([c for rgb in PALETTE for c in rgb])
    d = ImageDraw.Draw(img)
    # Five white keys, C to G, with the three black keys that fall between
    # them: the E-F gap is what makes it read as a piano and not a barcode.
    top, bottom = 16, 27
    d.rectangle([1, top, 30, bottom], fill=WHITE)
    for x in (7, 13, 19, 25):
        d.line([x, top, x, bottom], fill=GREY)
    for x in (7, 13, 25):
        d.rectangle([x - 2, top, x + 1, top + 6], fill=BLACK)
    # An eighth note above the keys, yellow to stand out on navy.
    d.ellipse([9, 8, 14, 13], fill=YELLOW)
    d.line([13, 1, 13, 11], fill=YELLOW)
    d.line([14, 1, 14, 11], fill=YELLOW)
    d.line([15, 2, 19, 6], fill=YELLOW)
    d.line([15, 1, 20, 6], fill=YELLOW)
    d.line([20, 6, 20, 9], fill=YELLOW)
    # Rounded corners are transparent so the tile sits well on any desktop.
    clear = [[False] * 32 for _ in range(32)]
    for (cx, cy) in ((0, 0), (31, 0), (0, 31), (31, 31)):
        for dx in range(3):
            for dy in range(3):
                if dx + dy < 3:
                    x = cx + dx if cx == 0 else cx - dx
                    y = cy + dy if cy == 0 else cy - dy
                    clear[y][x] = True
    px = img.load()
    for y in range(32):
        for x in range(32):
            if clear[y][x]:
                px[x, y] = BLACK  # XOR black + AND 1 = see-through
    return img, clear


def ico_bytes(img, clear):
    xor = pack_4bpp_rows(img)
    and_rows = []
    for y in range(31, -1, -1):
        bits = 0
        for x in range(32):
            if clear[y][x]:
                bits |= 1 << (31 - x)
        and_rows.append(struct.pack(">I", bits))
    and_mask = b"".join(and_rows)
    # Icon images double the height: XOR picture on top of the AND mask.
    dib = (info_header(32, 64, len(xor) + len(and_mask))
           + palette_bytes() + xor + and_mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(dib), 6 + 16)
    return icondir + entry + dib


def preview(img, name):
    img.convert("RGB").resize((img.width * 2, img.height * 2),
                              Image.NEAREST).save(os.path.join(HERE, name))


def write(name, data):
    with open(os.path.join(OUT_DIR, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    normal = draw_keyboard(coloured=False)
    colour = draw_keyboard(coloured=True)
    icon, clear = draw_icon()
    write("keyboard_normal.bmp", bmp_bytes(normal))
    write("keyboard_color.bmp", bmp_bytes(colour))
    write("melodan.ico", ico_bytes(icon, clear))
    preview(normal, "preview_keyboard_normal.png")
    preview(colour, "preview_keyboard_color.png")
    big = icon.convert("RGB")
    for y in range(32):
        for x in range(32):
            if clear[y][x]:
                big.putpixel((x, y), (255, 255, 255))
    big.resize((64, 64), Image.NEAREST).save(
        os.path.join(HERE, "preview_icon.png"))


if __name__ == "__main__":
    main()
