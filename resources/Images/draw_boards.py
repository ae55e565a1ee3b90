#!/usr/bin/env python3
"""Draws generic controller-board pictures as baseline JPEG files (no outside
packages): a green board with chips, connector headers and the model name.

The screen settings dialog shows "<picture>" of the model table, the screen
panel "<model name>S.jpg". Run it again after changing a shape:
    python3 draw_boards.py
"""
import math
import os
import struct

# Model name, picture file of the model table, connector count, has Ethernet.
MODELS = [
    ("QZ-T3", "QZ_T3.jpg", 1, False),
    ("QZ-T8", "QZ_T8.jpg", 2, False),
    ("QZ-T4", "QZ_T4.jpg", 2, False),
    ("QZ-T1", "QZ_T1.jpg", 2, True),
    ("QZ-T10", "QZ_T10.jpg", 4, False),
    ("QZ-T5", "QZ_T5.jpg", 2, False),
    ("QZ-T7", "QZ_T7.jpg", 1, False),
    ("QZ-T2", "QZ_T2.jpg", 2, False),
    ("QZ-T9", None, 4, False),  # the table gives it QZ-T10's picture
    ("QZ-T6", "QZ_T6.jpg", 2, False),
]

BACKGROUND = (236, 236, 236)
BOARD = (24, 110, 56)
BOARD_EDGE = (14, 70, 34)
CHIP = (30, 30, 34)
PIN = (200, 170, 80)
HEADER = (60, 60, 64)
JACK = (170, 170, 176)
TEXT = (250, 250, 250)
HOLE = (210, 210, 200)

# 5 x 7 glyphs for the model names.
GLYPHS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = colour

    def rounded(self, x0, y0, x1, y1, r, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                cx = min(max(x, x0 + r), x1 - 1 - r)
                cy = min(max(y, y0 + r), y1 - 1 - r)
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px[y][x] = colour

    def disc(self, cx, cy, r, colour):
        self.rounded(cx - r, cy - r, cx + r + 1, cy + r + 1, r, colour)

    def text(self, x, y, s, scale, colour):
        for ch in s:
            for gy, line in enumerate(GLYPHS[ch]):
                for gx, bit in enumerate(line):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale,
                                  y + (gy + 1) * scale, colour)
            x += 6 * scale


def draw_board(w, h, name, connectors, ethernet):
    c = Canvas(w, h, BACKGROUND)
    m = max(4, w // 30)
    c.rounded(m, m, w - m, h - m, m, BOARD_EDGE)
    c.rounded(m + 2, m + 2, w - m - 2, h - m - 2, m, BOARD)
    hole = max(2, w // 60)
    for hx in (m + 3 * hole, w - m - 3 * hole):
        for hy in (m + 3 * hole, h - m - 3 * hole):
            c.disc(hx, hy, hole, HOLE)
    # Output headers along the top edge: two rows of pins each.
    pitch = max(3, w // 48)
    header_w = 8 * pitch
    gap = (w - 2 * m - connectors * header_w) // (connectors + 1)
    for i in range(connectors):
        x0 = m + gap + i * (header_w + gap)
        y0 = m + 4 * hole
        c.rect(x0, y0, x0 + header_w, y0 + 3 * pitch, HEADER)
        for p in range(8):
            for r in range(2):
                px = x0 + p * pitch + pitch // 2
                py = y0 + r * pitch + pitch
                c.rect(px - 1, py - 1, px + 1, py + 1, PIN)
    # Processor and memory.
    cw, ch = w // 4, h // 4
    cx0, cy0 = w // 2 - cw // 2, h // 2 - ch // 2
    c.rect(cx0, cy0, cx0 + cw, cy0 + ch, CHIP)
    for k in range(cx0 + 2, cx0 + cw - 1, 4):
        c.rect(k, cy0 - 3, k + 2, cy0, PIN)
        c.rect(k, cy0 + ch, k + 2, cy0 + ch + 3, PIN)
    c.rect(m + 4 * hole, h // 2 - ch // 3, m + 4 * hole + cw // 2, h // 2 + ch // 3, CHIP)
    # Serial jack, and the network jack on models that have one.
    jw, jh = w // 7, h // 5
    c.rect(w - m - jw - 2 * hole, h // 2 - jh // 2, w - m - 2 * hole, h // 2 + jh // 2, JACK)
    if ethernet:
        c.rect(w - m - jw - 2 * hole, h // 2 + jh, w - m - 2 * hole, h // 2 + 2 * jh, JACK)
    scale = max(1, w // 110)
    text_w = len(name) * 6 * scale
    c.text((w - text_w) // 2, h - m - 4 * hole - 7 * scale, name, scale, TEXT)
    return c


# --- baseline JPEG, 4:4:4, standard tables ---

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
          7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
          39, 46, 53, 60, 61, 54, 47, 55, 62, 63]

LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
            47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32

DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], [
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
    0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA])
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], [
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0,
    0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26,
    0x27, 0x28, 0x29, 0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5,
    0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3,
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA])


def huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def scaled(table, quality):
    s = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, (q * s + 50) // 100)) for q in table]


COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def fdct(block):
    out = [0.0] * 64
    for v in range(8):
        cv = math.sqrt(0.5) if v == 0 else 1.0
        for u in range(8):
            cu = math.sqrt(0.5) if u == 0 else 1.0
            s = 0.0
            for y in range(8):
                cy = COS[v][y]
                row = block[y * 8:(y + 1) * 8]
                for x in range(8):
                    s += row[x] * COS[u][x] * cy
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc, self.n = 0, 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            byte = (self.acc >> (self.n - 8)) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
            self.n -= 8

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def magnitude(value):
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


def encode_block(bits, coeffs, q, prev_dc, dc_codes, ac_codes):
    quant = [int(round(coeffs[ZIGZAG[i]] / q[ZIGZAG[i]])) for i in range(64)]
    diff = quant[0] - prev_dc
    size, value = magnitude(diff)
    bits.put(*dc_codes[size])
    if size:
        bits.put(value, size)
    run = 0
    for i in range(1, 64):
        if quant[i] == 0:
            run += 1
            continue
        while run > 15:
            bits.put(*ac_codes[0xF0])
            run -= 16
        size, value = magnitude(quant[i])
        bits.put(*ac_codes[(run << 4) | size])
        bits.put(value, size)
        run = 0
    if run:
        bits.put(*ac_codes[0x00])
    return quant[0]


def write_jpeg(path, canvas, quality=90):
    w, h = canvas.w, canvas.h
    qy, qc = scaled(LUMA_Q, quality), scaled(CHROMA_Q, quality)
    codes = [(huffman_codes(DC_LUMA), huffman_codes(AC_LUMA), qy),
             (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), qc),
             (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), qc)]
    planes = [[0.0] * (w * h) for _ in range(3)]
    for y in range(h):
        for x in range(w):
            r, g, b = canvas.px[y][x]
            planes[0][y * w + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128
            planes[1][y * w + x] = -0.168736 * r - 0.331264 * g + 0.5 * b
            planes[2][y * w + x] = 0.5 * r - 0.418688 * g - 0.081312 * b
    bits = BitWriter()
    prev = [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for comp in range(3):
                block = []
                for y in range(8):
                    yy = min(by + y, h - 1)
                    for x in range(8):
                        block.append(planes[comp][yy * w + min(bx + x, w - 1)])
                dc, ac, q = codes[comp]
                prev[comp] = encode_block(bits, fdct(block), q, prev[comp], dc, ac)
    bits.flush()

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    def dht(cls_id, table):
        counts, symbols = table
        return bytes([cls_id]) + bytes(counts) + bytes(symbols)

    data = bytearray(b"\xFF\xD8")
    data += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    data += segment(0xDB, bytes([0]) + bytes(qy[ZIGZAG[i]] for i in range(64))
                    + bytes([1]) + bytes(qc[ZIGZAG[i]] for i in range(64)))
    data += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    data += segment(0xC4, dht(0x00, DC_LUMA) + dht(0x10, AC_LUMA) + dht(0x01, DC_CHROMA) + dht(0x11, AC_CHROMA))
    data += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    data += bits.out + b"\xFF\xD9"
    with open(path, "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, picture, connectors, ethernet in MODELS:
        if picture:
            write_jpeg(os.path.join(here, picture), draw_board(240, 160, name, connectors, ethernet))
        write_jpeg(os.path.join(here, name + "S.jpg"), draw_board(198, 130, name, connectors, ethernet))


if __name__ == "__main__":
    main()
