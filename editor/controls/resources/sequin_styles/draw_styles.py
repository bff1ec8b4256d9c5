#!/usr/bin/env python3
"""Draws the 30 pictures of the sequin fill styles (32 x 17, one per style 0-29) as PNG files
beside this script. Sequins are the blue discs with their hole; the red lines are the tack
stitches that hold them. Run it again after changing a figure; only the standard library is used.
"""
import math
import os
import struct
import zlib

W, H = 32, 17
WHITE = (255, 255, 255)
RIM = (40, 80, 150)
FACE = (190, 210, 240)
TACK = (180, 0, 0)
RUN = (90, 90, 90)


class Picture:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        steps = int(math.ceil(n * 2))
        for i in range(steps + 1):
            t = i / steps
            self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def sequin(self, cx, cy, r):
        for y in range(H):
            for x in range(W):
                d = math.hypot(x - cx, y - cy)
                if d <= r - 0.9:
                    self.px[y][x] = FACE
                elif d <= r + 0.1:
                    self.px[y][x] = RIM
        self.put(cx, cy, WHITE)

    def spoke(self, cx, cy, r, degrees):
        a = math.radians(degrees)
        self.line(cx, cy, cx + math.cos(a) * (r + 1), cy - math.sin(a) * (r + 1), TACK)

    def png(self, path):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


R = 5
SPACED = [9, 23]          # two sequins with a gap
CHAIN = [7, 14, 21, 28]   # overlapping
TOUCH = [5, 16, 27]       # edge to edge
CY = 8


def draw(style):
    p = Picture()
    if style in (15, 16, 19, 20):
        centres = TOUCH
    elif 8 <= style <= 12:
        centres = CHAIN
    else:
        centres = SPACED
    if centres is SPACED:
        # The run between the sequins.
        p.line(0, CY, 31, CY, RUN)
    for cx in centres:
        p.sequin(cx, CY, R)
    for k, cx in enumerate(centres):
        flip = k % 2 == 1
        if style == 0:
            p.line(cx - 1, CY, cx + 1, CY, TACK)
        elif style in (1, 2, 3):
            start = {1: 90, 2: -90, 3: 0}[style]
            for j in range(3):
                p.spoke(cx, CY, R, start + 120 * j)
        elif style == 4:
            for j in range(4):
                p.spoke(cx, CY, R, 90 * j)
        elif style in (5, 6, 7):
            base = {5: 90, 6: -90, 7: -90 if flip else 90}[style]
            p.spoke(cx, CY, R, base - 30)
            p.spoke(cx, CY, R, base + 30)
        elif 8 <= style <= 12:
            if style == 8:
                p.spoke(cx, CY, R, 180)
            elif style == 9:
                p.spoke(cx, CY, R, 90)
            elif style == 10:
                p.spoke(cx, CY, R, -90 if flip else 90)
            elif style == 11:
                p.spoke(cx, CY, R, 90)
                p.spoke(cx, CY, R, -90)
            else:
                p.spoke(cx, CY, R, 135)
                p.spoke(cx, CY, R, -45)
        elif style in (13, 14):
            # Upright bars, on the leading or the trailing side of the hole.
            x = cx + (2 if style == 13 else -2)
            p.line(x, CY - R, x, CY + R, TACK)
        elif 15 <= style <= 18:
            a = {13: 90, 14: 90, 15: 45, 16: 45, 17: 65, 18: 65}[style]
            if style % 2 == 0:
                a = 180 - a
            p.spoke(cx, CY, R, a)
            p.spoke(cx, CY, R, a + 180)
        elif 19 <= style <= 22:
            mirrored = style % 2 == 0
            up = flip != mirrored
            p.spoke(cx, CY, R, 45 if up else -45)
            p.spoke(cx, CY, R, 225 if up else 135)
        elif style in (23, 24):
            d = 1 if style == 23 else -1
            pts = [(cx, CY - d * 4), (cx - 4, CY + d * 3), (cx + 4, CY + d * 3)]
            for j in range(3):
                (x0, y0), (x1, y1) = pts[j], pts[(j + 1) % 3]
                p.line(x0, y0, x1, y1, TACK)
        elif style in (25, 26):
            for j in range(24):
                a = math.radians(j * 15)
                p.put(cx + math.cos(a) * 3, CY + math.sin(a) * 3, TACK)
            if style == 26:
                p.spoke(cx, CY, R, 90)
        elif style in (27, 28):
            p.spoke(cx, CY, R, 45)
            p.spoke(cx, CY, R, 135)
            p.spoke(cx, CY, R, 225)
            p.spoke(cx, CY, R, 315)
            if style == 28:
                p.spoke(cx, CY, R, 90)
        elif style == 29:
            # A long and a short arm.
            p.spoke(cx, CY, R, 90)
            p.line(cx, CY, cx + 2, CY + 2, TACK)
    return p


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for s in range(30):
        draw(s).png(os.path.join(here, "style%02d.png" % s))
