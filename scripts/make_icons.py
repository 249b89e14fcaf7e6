#!/usr/bin/env python3
"""Draws the onboarding prompts' icons (assets/icons/*.png): white shapes on transparency,
128 x 128, anti-aliased by 4 x 4 supersampling. Standard library only.

    python3 scripts/make_icons.py            # writes assets/icons/
"""
import math
import pathlib
import struct
import zlib

SIZE = 128
SAMPLES = 4


def capsule(x, y, ax, ay, bx, by, r):
    """Inside the segment a-b widened by r."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= r


def ring(x, y, cx, cy, r, width, below):
    """On a circle of radius r (stroke `width`), only above the line y = below."""
    return abs(math.hypot(x - cx, y - cy) - r) <= width / 2 and y <= below


def rounded_frame(x, y, cx, cy, hw, hh, radius, width):
    """On the outline (stroke `width`, inwards) of a rounded rectangle of half sizes hw, hh."""
    qx = abs(x - cx) - (hw - radius)
    qy = abs(y - cy) - (hh - radius)
    distance = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return -width <= distance <= 0


def tap(x, y):
    # A finger from below with its tip at (64, 60), and two ripples around the tip.
    tip = (64, 62)
    if capsule(x, y, tip[0], tip[1], tip[0], 150, 15):
        return 1.0
    if ring(x, y, tip[0], tip[1], 30, 6, tip[1] + 4):
        return 1.0
    if ring(x, y, tip[0], tip[1], 46, 6, tip[1] + 4):
        return 0.6
    return 0.0


def move_phone(x, y):
    # A phone between two arrows pointing left and right.
    if rounded_frame(x, y, 64, 64, 21, 38, 7, 6):
        return 1.0
    if capsule(x, y, 57, 92, 71, 92, 2.5):  # the phone's button
        return 1.0
    for sign in (-1, 1):
        tipx = 64 + sign * 58
        back = 64 + sign * 36
        if capsule(x, y, back, 64, tipx, 64, 3.5):
            return 1.0
        if capsule(x, y, tipx, 64, tipx - sign * 12, 52, 3.5):
            return 1.0
        if capsule(x, y, tipx, 64, tipx - sign * 12, 76, 3.5):
            return 1.0
    return 0.0


def render(shape):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            total = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    total += shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            alpha = round(255 * total / (SAMPLES * SAMPLES))
            row += bytes([255, 255, 255, alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # RGBA, 8 bits
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "icons"
    out.mkdir(exist_ok=True)
    for name, shape in (("tap", tap), ("move_phone", move_phone)):
        (out / f"{name}.png").write_bytes(png(render(shape)))


if __name__ == "__main__":
    main()
