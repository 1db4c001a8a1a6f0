#!/usr/bin/env python3
"""Draws the start picture data/img/wvt.png: a small locomotive on a track
under the letters WVT. Plain shapes, no libraries beyond the standard ones."""
import struct
import sys
import zlib

W, H = 460, 240


def blend(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


img = [[blend((24, 52, 96), (120, 170, 220), y / (H - 1)) for _ in range(W)] for y in range(H)]


def box(x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            img[y][x] = c


def disc(cx, cy, r, c):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < W and 0 <= y < H and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = c


# 5 x 7 letters, one row per string, '#' filled.
FONT = {
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
}


def text(s, x, y, scale, c):
    for ch in s:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    box(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c)
        x += 6 * scale


# Letters with a shadow.
text("WVT", 132 + 4, 22 + 4, 11, (10, 25, 50))
text("WVT", 132, 22, 11, (250, 205, 60))

# Ground, sleepers and rails.
box(0, 200, W, H, (70, 90, 60))
for x in range(0, W, 22):
    box(x, 196, x + 14, 204, (110, 80, 50))
box(0, 192, W, 196, (190, 190, 200))

# Locomotive: cab, boiler, chimney, dome, buffer beam.
red, dark = (190, 40, 40), (40, 40, 48)
box(250, 110, 320, 170, red)          # cab
box(258, 120, 280, 140, (200, 225, 240))
box(292, 120, 314, 140, (200, 225, 240))
box(240, 104, 330, 112, dark)         # roof
box(130, 130, 252, 170, red)          # boiler
box(150, 106, 166, 130, dark)         # chimney
box(146, 100, 170, 108, dark)
disc(206, 128, 10, (220, 180, 60))    # dome
box(116, 160, 332, 176, dark)         # frame
box(108, 162, 116, 170, (220, 180, 60))
for cx in (160, 210, 270, 305):
    disc(cx, 180, 12, dark)
    disc(cx, 180, 4, (160, 160, 170))

raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in img)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
out = sys.argv[1] if len(sys.argv) > 1 else "data/img/wvt.png"
with open(out, "wb") as f:
    f.write(png)
