#!/usr/bin/env python3
"""Draws the program's icons as small PNG files (no outside packages).

Every icon is a list of shapes painted in order over a transparent square;
edges are smoothed by 4x4 supersampling. Run it again after changing a shape:
    python3 draw_icons.py
"""
import math
import os
import struct
import zlib

SS = 4  # samples per pixel edge


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def line(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy

    def inside(x, y):
        t = 0 if ll == 0 else max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / ll))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def poly(*pts):
    def inside(x, y):
        c = False
        n = len(pts)
        for i in range(n):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                c = not c
        return c
    return inside


def frame(x0, y0, x1, y1, w=1.2):
    return lambda x, y: rect(x0, y0, x1, y1)(x, y) and not rect(x0 + w, y0 + w, x1 - w, y1 - w)(x, y)


def hexc(s):
    s = s.lstrip('#')
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def render(size, shapes):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for shape, colour in shapes:
        r, g, b, a = hexc(colour)
        for j in range(size):
            for i in range(size):
                hits = 0
                for sj in range(SS):
                    for si in range(SS):
                        if shape(i + (si + 0.5) / SS, j + (sj + 0.5) / SS):
                            hits += 1
                if not hits:
                    continue
                cov = hits / (SS * SS) * a / 255
                dr, dg, db, da = px[j][i]
                da /= 255
                oa = cov + da * (1 - cov)
                mix = lambda s, d: int(round((s * cov + d * da * (1 - cov)) / oa)) if oa else 0
                px[j][i] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255)))
    return px


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


INK = '#1f3b63'
PAPER = '#ffffff'
BLUE = '#2f6fd0'
GREEN = '#2e9d3a'
RED = '#d23b2f'
AMBER = '#e8a317'
GREY = '#8a8f98'


def page(extra=()):
    return [(poly((5, 2), (15, 2), (19, 6), (19, 22), (5, 22)), PAPER),
            (lambda x, y: poly((5, 2), (15, 2), (19, 6), (19, 22), (5, 22))(x, y)
             and not poly((6.2, 3.2), (14.5, 3.2), (17.8, 6.5), (17.8, 20.8), (6.2, 20.8))(x, y), INK),
            (poly((15, 2), (19, 6), (15, 6)), '#c7d3e6')] + list(extra)


def clock_face(cx=12, cy=12, r=9):
    return [(circle(cx, cy, r), PAPER), (ring(cx, cy, r, 1.6), INK),
            (line(cx, cy, cx, cy - r + 3, 1.6), INK), (line(cx, cy, cx + r - 4, cy + 1, 1.6), RED),
            (circle(cx, cy, 1.3), INK)]


def monitor(inner=BLUE):
    return [(rect(2, 3, 22, 17), INK), (rect(3.5, 4.5, 20.5, 15.5), inner),
            (rect(10, 17, 14, 20), INK), (rect(7, 20, 17, 21.5), INK)]


def led_grid(size, cols, rows, colour, margin):
    step_x = (size - 2 * margin) / cols
    step_y = (size - 2 * margin) / rows
    shapes = []
    for j in range(rows):
        for i in range(cols):
            lit = (i + j) % 3 != 0
            shapes.append((circle(margin + (i + 0.5) * step_x, margin + (j + 0.5) * step_y,
                                  min(step_x, step_y) * 0.36), colour if lit else '#4a2020'))
    return shapes


def seven_seg_eight(colour):
    segs = [line(9, 4, 15, 4, 2.2), line(16, 5, 16, 11, 2.2), line(16, 13, 16, 19, 2.2),
            line(9, 20, 15, 20, 2.2), line(8, 13, 8, 19, 2.2), line(8, 5, 8, 11, 2.2), line(9, 12, 15, 12, 2.2)]
    return [(rect(3, 1, 21, 23), '#202020')] + [(s, colour) for s in segs]


def lock(open_):
    shackle = (lambda x, y: ring(12, 9, 6, 2)(x, y) and y <= 9) if not open_ else \
              (lambda x, y: ring(16, 7, 5, 2)(x, y) and y <= 7)
    legs = [line(7, 9, 7, 12, 2), line(17, 9, 17, 12, 2)] if not open_ else [line(20, 7, 20, 12, 2)]
    return ([(shackle, GREY)] + [(leg, GREY) for leg in legs] +
            [(rect(4, 11, 20, 22), AMBER if not open_ else '#9ccf6a'), (frame(4, 11, 20, 22), INK),
             (circle(12, 15.5, 1.8), INK), (rect(11.3, 15.5, 12.7, 19), INK)])


ICONS = {
    'new': page([(line(12, 9, 12, 17, 2), GREEN), (line(8, 13, 16, 13, 2), GREEN)]),
    'open': [(poly((2, 6), (9, 6), (11, 8), (20, 8), (20, 20), (2, 20)), '#c98f1d'),
             (poly((4, 11), (23, 11), (20, 20), (2, 20)), '#f2c14e'),
             (lambda x, y: poly((4, 11), (23, 11), (20, 20), (2, 20))(x, y) and y > 18.8, '#c98f1d')],
    'save': [(rect(3, 3, 21, 21), BLUE), (rect(7, 3, 17, 9), '#dfe8f7'), (rect(13, 4, 15, 8), BLUE),
             (rect(6, 13, 18, 21), PAPER), (line(8, 16, 16, 16, 1), GREY), (line(8, 18.5, 16, 18.5, 1), GREY)],
    'program': [(rect(3, 4, 21, 20), INK), (rect(6, 7, 18, 17), '#f3d36b')] +
               [(rect(3.8 + 3.5 * k, 4.7, 5.2 + 3.5 * k, 6), PAPER) for k in range(5)] +
               [(rect(3.8 + 3.5 * k, 18, 5.2 + 3.5 * k, 19.3), PAPER) for k in range(5)],
    'text': page([(rect(8, 8, 16, 10), INK), (rect(11, 8, 13, 18), INK)]),
    'hypertext': page([(rect(7.5, 9, 16.5, 17), '#9fd0f5'), (poly((7.5, 17), (11, 12), (13.5, 15), (15, 13.5), (16.5, 17)), GREEN),
                       (circle(14.5, 11, 1.2), AMBER)]),
    'time': [(rect(2, 6, 22, 18), '#202020'),
             (rect(4, 9, 6, 15), RED), (rect(8, 9, 10, 15), RED), (circle(12, 10.5, 0.9), RED), (circle(12, 13.5, 0.9), RED),
             (rect(14, 9, 16, 15), RED), (rect(18, 9, 20, 15), RED)],
    'clock': clock_face(),
    'countdown': [(poly((6, 3), (18, 3), (12, 12)), '#f2c14e'), (poly((12, 12), (18, 21), (6, 21)), '#f2c14e'),
                  (line(5, 3, 19, 3, 1.8), INK), (line(5, 21, 19, 21, 1.8), INK),
                  (line(6, 3, 18, 21, 1.2), INK), (line(18, 3, 6, 21, 1.2), INK),
                  (poly((9, 20), (15, 20), (12, 16)), '#c98f1d')],
    'temp': [(rect(10, 2, 14, 16), PAPER), (frame(10, 2, 14, 16, 1), INK), (circle(12, 18, 4), RED),
             (rect(11.2, 8, 12.8, 16), RED)] + [(line(15, 5 + 3 * k, 17, 5 + 3 * k, 1), INK) for k in range(3)],
    'delete': [(line(5, 5, 19, 19, 3.4), RED), (line(19, 5, 5, 19, 3.4), RED)],
    'send': [(poly((3, 9), (13, 9), (13, 4), (21, 12), (13, 20), (13, 15), (3, 15)), GREEN)],
    'export': [(rect(7, 14, 17, 22), GREY), (rect(9, 17, 11, 19), PAPER), (rect(13, 17, 15, 19), PAPER),
               (poly((9, 2), (15, 2), (15, 7), (19, 7), (12, 13), (5, 7), (9, 7)), BLUE)],
    'adjusttime': clock_face(11, 11, 8) + [(circle(18, 18, 5), GREEN),
                                           (line(15.5, 18, 17.5, 20, 1.5), PAPER), (line(17.5, 20, 20.5, 16, 1.5), PAPER)],
    'preview': monitor('#202020') + [(poly((9, 6.5), (16, 10), (9, 13.5)), GREEN)],
    'search': [(ring(10, 10, 7, 2.2), INK), (circle(10, 10, 4.9), '#cfe5fb'), (line(15, 15, 21, 21, 3.4), INK)],
    'digital': seven_seg_eight(RED),
    'screen': monitor(),
    'region': [(rect(3, 5, 21, 19), '#fce9b8'), (frame(3, 5, 21, 19, 1.4), '#c98f1d'),
               (line(6, 10, 18, 10, 1.4), INK), (line(6, 14, 14, 14, 1.4), INK)],
    'comm-open': [(line(2, 12, 8, 12, 2.2), INK), (rect(7, 6, 14, 18), GREEN), (rect(14, 8, 16, 10), INK),
                  (rect(14, 14, 16, 16), INK), (circle(19.5, 12, 2.5), GREEN)],
    'comm-closed': [(line(2, 12, 8, 12, 2.2), GREY), (rect(7, 6, 14, 18), GREY), (rect(14, 8, 16, 10), GREY),
                    (rect(14, 14, 16, 16), GREY), (circle(19.5, 12, 2.5), RED)],
    'ethernet': [(rect(9, 2, 15, 7), BLUE), (rect(2, 16, 8, 21), BLUE), (rect(16, 16, 22, 21), BLUE),
                 (line(12, 7, 12, 12, 1.6), INK), (line(5, 12, 19, 12, 1.6), INK),
                 (line(5, 12, 5, 16, 1.6), INK), (line(19, 12, 19, 16, 1.6), INK)],
    'picture': [(rect(2, 4, 22, 20), '#9fd0f5'), (circle(16.5, 8.5, 2), AMBER),
                (poly((2, 20), (8.5, 10), (13, 16), (15.5, 13), (22, 20)), GREEN), (frame(2, 4, 22, 20, 1.4), INK)],
    'lock-closed': lock(False),
    'lock-open': lock(True),
}

BIG = {
    'about': [(rect(1, 5, 31, 27), '#101010')] + led_grid(32, 8, 5, RED, 3) + [(frame(1, 5, 31, 27, 1.5), GREY)],
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, shapes in ICONS.items():
        write_png(os.path.join(here, name + '.png'), render(24, shapes))
    for name, shapes in BIG.items():
        write_png(os.path.join(here, name + '.png'), render(32, shapes))


if __name__ == '__main__':
    main()
