#!/usr/bin/env python3
"""Draws the program's window icon, "quizmint.png": a mint-green rounded square with a
white tick. Usage: make_icon.py OUTPUT_PNG [SIZE]"""
import struct
import sys
import zlib


def png_bytes(width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def pixel(x, y, n):
    u, v = (x + 0.5) / n, (y + 0.5) / n
    # Rounded square with corner radius 0.2.
    r = 0.2
    qx, qy = max(abs(u - 0.5) - (0.5 - r), 0.0), max(abs(v - 0.5) - (0.5 - r), 0.0)
    inside = (qx * qx + qy * qy) ** 0.5 <= r - 0.02
    if not inside:
        return (0, 0, 0, 0)
    tick = min(distance_to_segment(u, v, 0.25, 0.52, 0.43, 0.70),
               distance_to_segment(u, v, 0.43, 0.70, 0.76, 0.30))
    if tick < 0.07:
        return (255, 255, 255, 255)
    return (46, 170, 120, 255)


def main():
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 48
    rows = [[c for x in range(n) for c in pixel(x, y, n)] for y in range(n)]
    with open(out, "wb") as f:
        f.write(png_bytes(n, n, rows))


if __name__ == "__main__":
    main()
