#!/usr/bin/env python3
"""Builds "graphics.dat": a zip of PNG images named as the program asks for them.

Icons come from the installed Tango icon theme, cursor pictures from the Adwaita cursor
theme (Xcursor files, converted here), and the splash picture is drawn here.
Usage: make_graphics.py IMAGES_TXT OUTPUT_ZIP
"""
import os
import struct
import subprocess
import sys
import zipfile
import zlib

TANGO = "/usr/share/icons/Tango/16x16"
CURSORS = "/usr/share/icons/Adwaita/cursors"
CURSOR_SIZE = 24


def png_bytes(width, height, rgba_rows):
    """Encodes rows of RGBA bytes as a PNG file."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def xcursor_png(path, nominal):
    """The image of an Xcursor file closest to the nominal size, as PNG bytes."""
    with open(path, "rb") as f:
        data = f.read()
    magic, header, _version, ntoc = struct.unpack_from("<4sIII", data, 0)
    if magic != b"Xcur":
        raise ValueError(path + " is not an Xcursor file")
    best = None
    for i in range(ntoc):
        kind, subtype, position = struct.unpack_from("<III", data, header + 12 * i)
        if kind != 0xFFFD0002:
            continue
        if best is None or abs(subtype - nominal) < abs(best[0] - nominal):
            best = (subtype, position)
    if best is None:
        raise ValueError(path + " holds no image")
    _size, _kind, _subtype, _ver, width, height, _xhot, _yhot, _delay = struct.unpack_from(
        "<IIIIIIIII", data, best[1])
    pixels = best[1] + 36
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            (argb,) = struct.unpack_from("<I", data, pixels + 4 * (y * width + x))
            a = (argb >> 24) & 0xFF
            r, g, b = (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF
            if a:  # Xcursor pixels are premultiplied
                r, g, b = (min(255, c * 255 // a) for c in (r, g, b))
            row += bytes((r, g, b, a))
        rows.append(row)
    return png_bytes(width, height, rows)


# A 5x7 pixel font for the few capitals and small letters of the splash title.
GLYPHS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "u": ["00000", "00000", "10001", "10001", "10001", "10011", "01101"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "z": ["00000", "00000", "11111", "00010", "00100", "01000", "11111"],
    "m": ["00000", "00000", "11010", "10101", "10101", "10001", "10001"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "t": ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
}


def splash_png(width=480, height=270):
    """A dark blue gradient with the program's name in large pixel letters and a light rule."""
    top, bottom = (18, 60, 102), (6, 22, 44)
    pixels = []
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        pixels.append([list(colour) + [255] for _ in range(width)])
    title, scale = "Quizmint", 8
    x0, y0 = 40, 70
    for index, letter in enumerate(title):
        for gy, line in enumerate(GLYPHS[letter]):
            for gx, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = x0 + index * 6 * scale + gx * scale + dx
                        y = y0 + gy * scale + dy
                        if 0 <= x < width and 0 <= y < height:
                            pixels[y][x] = [240, 246, 252, 255]
    for x in range(40, width - 40):
        for y in range(140, 143):
            pixels[y][x] = [197, 229, 249, 255]
    return png_bytes(width, height, [bytes(sum(row, [])) for row in pixels])


SERIF = "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf"
SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"


def splash_png_imagemagick(width=480, height=270):
    """The splash drawn with ImageMagick and the Liberation fonts, or None without them."""
    convert = "/usr/bin/convert"  # the real ImageMagick, not a same-named stand-in
    if not (os.path.exists(convert) and os.path.exists(SERIF) and os.path.exists(SANS)):
        return None
    command = [convert, "-size", "%dx%d" % (width, height), "gradient:#123c66-#06162c",
               "-font", SERIF, "-pointsize", "72", "-fill", "#f0f6fc",
               "-annotate", "+40+125", "Quizmint",
               "-fill", "#c5e5f9", "-draw", "rectangle 40,145 440,147",
               "-font", SANS, "-pointsize", "18", "-fill", "#c5e5f9",
               "-annotate", "+42+180", "Tests and homework from question databases",
               "png:-"]
    try:
        result = subprocess.run(command, check=True, capture_output=True, timeout=60)
    except (OSError, subprocess.SubprocessError):
        return None
    return result.stdout if result.stdout.startswith(b"\x89PNG") else None


def canvas(width, height, colour):
    return [[list(colour) for _ in range(width)] for _ in range(height)]


def fill(pixels, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(pixels), y1)):
        for x in range(max(0, x0), min(len(pixels[0]), x1)):
            pixels[y][x] = list(colour)


def page(pixels, x0, y0, w, h, title_lines, body_from, question_rows=True):
    """A sheet of paper: grey frame, centred title bars, then rows of question lines."""
    fill(pixels, x0, y0, x0 + w, y0 + h, (120, 120, 120, 255))
    fill(pixels, x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, (255, 255, 255, 255))
    y = y0 + 8
    for width in title_lines:
        fill(pixels, x0 + (w - width) // 2, y, x0 + (w + width) // 2, y + 4, (40, 40, 40, 255))
        y += 8
    if not question_rows:
        return
    y = max(y + 4, y0 + body_from)
    number = 0
    while y + 4 < y0 + h - 6:
        if number % 3 == 0:
            fill(pixels, x0 + 6, y, x0 + 10, y + 3, (30, 60, 140, 255))
        fill(pixels, x0 + 14, y, x0 + w - 8 - (number * 7) % 20, y + 2, (150, 150, 150, 255))
        y += 7
        number += 1


def rgba_png(pixels):
    return png_bytes(len(pixels[0]), len(pixels), [bytes(sum(row, [])) for row in pixels])


def teststyle_png():
    """Test style: the titles on the first page of questions."""
    pixels = canvas(100, 128, (0, 0, 0, 0))
    page(pixels, 8, 4, 84, 118, [56, 40, 64], 34)
    return rgba_png(pixels)


def examstyle_png():
    """Exam style: a cover sheet with titles and instructions, the questions behind it."""
    pixels = canvas(100, 128, (0, 0, 0, 0))
    page(pixels, 16, 4, 80, 112, [], 8)
    page(pixels, 4, 12, 80, 112, [52, 36, 60], 0, question_rows=False)
    fill(pixels, 30, 70, 58, 73, (40, 40, 40, 255))
    for i in range(4):
        fill(pixels, 14, 80 + i * 8, 18, 84 + i * 8, (40, 40, 40, 255))
        fill(pixels, 22, 81 + i * 8, 72 - i * 5, 83 + i * 8, (150, 150, 150, 255))
    return rgba_png(pixels)


def wizard_png(width=164, height=312):
    """The wizard's side picture: a blue band with a test sheet and a pencil line."""
    top, bottom = (18, 60, 102), (6, 22, 44)
    pixels = []
    for y in range(height):
        t = y / (height - 1)
        colour = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)] + [255]
        pixels.append([list(colour) for _ in range(width)])
    page(pixels, 32, 60, 100, 136, [60, 44, 72], 40)
    for i in range(60):
        fill(pixels, 40 + i, 230 - i // 2, 44 + i, 233 - i // 2, (240, 200, 60, 255))
    return rgba_png(pixels)


DRAWN = {"teststyle": teststyle_png, "examstyle": examstyle_png, "wizard": wizard_png}


def main():
    images_txt, output = sys.argv[1], sys.argv[2]
    entries = []
    missing = []
    with open(images_txt, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, source = line.split()
            if source == "splash":
                entries.append(("pictures/splash.png", splash_png_imagemagick() or splash_png()))
            elif source.startswith("drawn:"):
                entries.append(("pictures/%s.png" % name, DRAWN[source[len("drawn:"):]]()))
            elif source.startswith("xcursor:"):
                path = os.path.join(CURSORS, source[len("xcursor:"):])
                if os.path.exists(path):
                    entries.append(("cursors/%s.png" % name, xcursor_png(path, CURSOR_SIZE)))
                else:
                    missing.append(name)
            elif source.startswith("tango:"):
                icon = source[len("tango:"):]
                found = None
                for folder in sorted(os.listdir(TANGO)) if os.path.isdir(TANGO) else []:
                    candidate = os.path.join(TANGO, folder, icon + ".png")
                    if os.path.exists(candidate):
                        found = candidate
                        break
                if found:
                    with open(found, "rb") as icon_file:
                        entries.append(("icons/%s.png" % name, icon_file.read()))
                else:
                    missing.append(name)
            else:
                raise SystemExit("unknown image source: " + source)
    if missing:
        print("warning: graphics.dat lacks " + ", ".join(missing) +
              " (install tango-icon-theme and adwaita-icon-theme)", file=sys.stderr)
    temp = output + ".tmp"
    with zipfile.ZipFile(temp, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    os.replace(temp, output)


if __name__ == "__main__":
    main()
