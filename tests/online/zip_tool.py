#!/usr/bin/env python3
"""Zip archives for the update-merge tests, made and read with Python's zipfile.

usage: zip_tool.py make OUT NAME=TEXT[@COMMENT] ...   (deflated entries)
       zip_tool.py inspect ARCHIVE
inspect prints one line per entry in archive order:
  NAME<TAB>CRC<TAB>COMPRESSED SIZE<TAB>SHA-256 OF THE STORED (COMPRESSED) BYTES<TAB>COMMENT
and a last line "ok" when every entry's checksum holds (testzip).
"""
import hashlib
import struct
import sys
import zipfile


def make(out, specs):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for spec in specs:
            name, text = spec.split("=", 1)
            comment = b""
            if "@" in text:
                text, comment = text.rsplit("@", 1)
                comment = comment.encode()
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.comment = comment
            archive.writestr(info, text.encode())


def stored_bytes(raw, info):
    start = info.header_offset
    name_length, extra_length = struct.unpack("<HH", raw[start + 26:start + 30])
    data = start + 30 + name_length + extra_length
    return raw[data:data + info.compress_size]


def inspect(path):
    with open(path, "rb") as f:
        raw = f.read()
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            digest = hashlib.sha256(stored_bytes(raw, info)).hexdigest()
            print("%s\t%08x\t%d\t%s\t%s" % (info.filename, info.CRC, info.compress_size, digest,
                                            info.comment.decode()))
        print("ok" if archive.testzip() is None else "bad")


if sys.argv[1] == "make":
    make(sys.argv[2], sys.argv[3:])
else:
    inspect(sys.argv[2])
