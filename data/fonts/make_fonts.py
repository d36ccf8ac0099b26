#!/usr/bin/env python3
"""Builds "fonts.dat": a zip whose entries "<tex font name>.FONT" hold the Type 1
Computer Modern and AMS fonts of the installed TeX distribution.
Usage: make_fonts.py OUTPUT_ZIP FONT_FOLDER...
"""
import os
import sys
import zipfile


def main():
    output, folders = sys.argv[1], sys.argv[2:]
    fonts = {}
    for folder in folders:
        if not os.path.isdir(folder):
            print("warning: no font folder " + folder, file=sys.stderr)
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith(".pfb"):
                fonts.setdefault(name[:-4], os.path.join(folder, name))
    if not fonts:
        print("warning: fonts.dat holds no font (install texlive-base)", file=sys.stderr)
    temp = output + ".tmp"
    # Stored, not deflated: Type 1 fonts hardly compress (by under 10 %), and the program
    # would inflate the whole archive at every start.
    with zipfile.ZipFile(temp, "w", zipfile.ZIP_STORED) as archive:
        for tex_name in sorted(fonts):
            with open(fonts[tex_name], "rb") as f:
                data = f.read()
            info = zipfile.ZipInfo(tex_name + ".FONT", date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED
            archive.writestr(info, data)
    os.replace(temp, output)


if __name__ == "__main__":
    main()
