"""Reads the resources of the Windows packages, for the installer test:
  resources.py version FILE.exe    the version information's strings, KEY=VALUE
  resources.py icon-sizes FILE.ico the sizes of the icon's images, one a line
The version information is read from the PE file's resource section
(RT_VERSION, its StringFileInfo), as Windows' file properties show it."""
import struct
import sys


def resource_section(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional = struct.unpack_from("<H12xH", data, pe + 6)
    table = pe + 24 + optional
    for at in range(table, table + 40 * sections, 40):
        name, size, address, raw_size, raw = struct.unpack_from("<8sIIII", data, at)
        if name.rstrip(b"\0") == b".rsrc":
            return address, raw
    sys.exit("no resource section")


def version_resource(data):
    address, raw = resource_section(data)

    def entries(offset):
        named, ids = struct.unpack_from("<12xHH", data, raw + offset)
        for at in range(raw + offset + 16, raw + offset + 16 + 8 * (named + ids), 8):
            yield struct.unpack_from("<II", data, at)

    for ident, target in entries(0):
        if ident == 16:  # RT_VERSION
            while target & 0x80000000:
                target = next(entries(target & 0x7FFFFFFF))[1]
            rva, size = struct.unpack_from("<II", data, raw + target)
            return data[raw + rva - address:raw + rva - address + size]
    sys.exit("no version information")


def strings(block):
    """Walks the blocks of VS_VERSIONINFO: each is length, value length,
    type, a UTF-16 key, padding to 4 bytes, its value and its children."""
    found = {}

    def walk(at, end, depth):
        while at < end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            if length == 0:
                break
            key_end = at + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[at + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            if depth == 3 and kind == 1:
                text = block[value_at:value_at + 2 * value_length].decode("utf-16-le")
                found[key] = text.rstrip("\0")
                children = value_at + 2 * value_length
            else:
                children = value_at + (value_length if kind == 0 else 2 * value_length)
            walk((children + 3) & ~3, at + length, depth + 1)
            at = (at + length + 3) & ~3

    walk(0, len(block), 0)
    return found


def main(command, path):
    data = open(path, "rb").read()
    if command == "version":
        for key, value in sorted(strings(version_resource(data)).items()):
            print(f"{key}={value}")
    elif command == "icon-sizes":
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        for at in range(6, 6 + 16 * count, 16):
            width = data[at] or 256
            print(width)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
