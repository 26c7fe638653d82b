#!/usr/bin/env python3
"""Builds the ten files of the default player logo from Logo.txt:

    make-logo.py <Logo.txt> <output folder>

Every file starts with the 20-byte header of the graphics files (its word at
offset 16 the header value). 1.gfx holds the one sprite (width, height and
the x and y offset as 16-bit words, then 4-bit palette indices, two a byte),
1.gil the offset of that sprite in 1.gfx, the palettes the sixteen colours
in the forms .p24 (8:8:8), .p25 (5:5:5), .p26 (5:6:5), .p44 (4:4:4:4), .p45
(1:5:5:5), .p46 (6:6:6 in three bytes), and .pi2 and .pi4 the palette index
of the sprite (0 and 0). A file is written beside its place and then moved
over it, so a failed build leaves the old one.
"""
import os
import struct
import sys


def fail(text):
    print(f"make-logo: {text}", file=sys.stderr)
    sys.exit(1)


def parse(path):
    header, rows, palette, in_rows = None, [], None, False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if in_rows:
                if line == "end":
                    in_rows = False
                    continue
                if len(line) != 16 or any(c not in "0123456789abcdef" for c in line):
                    fail(f"{path}:{number}: a row is 16 hexadecimal digits")
                rows.append([int(c, 16) for c in line])
                continue
            words = line.split()
            if words[0] == "header" and len(words) == 2:
                header = int(words[1])
            elif words[0] == "rows" and len(words) == 1:
                in_rows = True
            elif words[0] == "palette" and len(words) == 17:
                palette = [tuple(int(w[i:i + 2], 16) for i in (0, 2, 4)) for w in words[1:]]
            else:
                fail(f"{path}:{number}: unknown line")
    if header is None or palette is None or len(rows) != 16 or in_rows:
        fail(f"{path}: needs header, 16 rows and a palette of 16 colours")
    return header, rows, palette


def file_header(value):
    return b"\0" * 16 + struct.pack("<I", value)


def main(source, folder):
    value, rows, palette = parse(source)
    sprite = struct.pack("<HHhh", 16, 16, -8, -8)
    for row in rows:
        sprite += bytes((row[i] << 4) | row[i + 1] for i in range(0, 16, 2))
    files = {
        ".gfx": sprite,
        ".gil": struct.pack("<I", 20),
        ".p24": b"".join(bytes((r, g, b)) for r, g, b in palette),
        ".p25": b"".join(struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3) for r, g, b in palette),
        ".p26": b"".join(struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3) for r, g, b in palette),
        ".p44": b"".join(struct.pack("<H", 0xF000 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4) for r, g, b in palette),
        ".p45": b"".join(struct.pack("<H", 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3) for r, g, b in palette),
        ".p46": b"".join(bytes((r >> 2, g >> 2, b >> 2)) for r, g, b in palette),
        ".pi2": struct.pack("<I", 0),
        ".pi4": struct.pack("<I", 0),
    }
    os.makedirs(folder, exist_ok=True)
    for extension, body in files.items():
        target = os.path.join(folder, "1" + extension)
        with open(target + ".part", "wb") as f:
            f.write(file_header(value) + body)
        os.replace(target + ".part", target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail("usage: make-logo.py <Logo.txt> <output folder>")
    main(sys.argv[1], sys.argv[2])
