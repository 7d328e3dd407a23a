"""Packs PNG images into one Windows icon file: png-to-ico.py OUT.ico IN.png...

Windows (Vista and later) reads PNG images inside an .ico as they are, so
the icon is the program's own renderings, byte for byte."""
import struct
import sys


def main(out, images):
    blobs = [open(path, "rb").read() for path in images]
    header = struct.pack("<HHH", 0, 1, len(blobs))
    offset = len(header) + 16 * len(blobs)
    entries = b""
    for blob in blobs:
        width, height = struct.unpack(">II", blob[16:24])
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(out, "wb") as icon:
        icon.write(header + entries + b"".join(blobs))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
