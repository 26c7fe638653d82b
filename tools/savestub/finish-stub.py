#!/usr/bin/env python3
"""Finishes the linked saved-game stub: its qormap section is one file block
(512 bytes) in the file and five bytes in memory, the first four zero. The
linker pads a section to four bytes; this sets the section's size in memory
to five and checks the rest of the layout the game relies on.

    finish-stub.py <linked stub> <output>
"""
import os
import struct
import sys


def fail(text):
    print(f"finish-stub: {text}", file=sys.stderr)
    sys.exit(1)


def main(source, target):
    with open(source, "rb") as f:
        image = bytearray(f.read())
    if image[:2] != b"MZ":
        fail("no DOS header")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        fail("no PE header")
    count = struct.unpack_from("<H", image, pe + 6)[0]
    optional = struct.unpack_from("<H", image, pe + 20)[0]
    table = pe + 24 + optional
    for i in range(count):
        entry = table + 40 * i
        if image[entry:entry + 8] != b"qormap\0\0":
            continue
        raw_size, raw_pos = struct.unpack_from("<II", image, entry + 16)
        if raw_size != 512:
            fail(f"the qormap section has {raw_size} bytes in the file, not 512")
        if image[raw_pos:raw_pos + 4] != b"\0\0\0\0":
            fail("the qormap section does not start with four zero bytes")
        struct.pack_into("<I", image, entry + 8, 5)
        break
    else:
        fail("no qormap section")
    temporary = target + ".part"
    with open(temporary, "wb") as f:
        f.write(image)
    os.replace(temporary, target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail("usage: finish-stub.py <linked stub> <output>")
    main(sys.argv[1], sys.argv[2])
