#!/usr/bin/env python3
"""Writes ANSI art files that use every sequence the import reads, one kind per file, into the
folder given: 16 colours with bold and reset, blink under iCE colours and without, reverse, cursor
moves, save and restore, erasing, wrapping, SAUCE's width, the end-of-file byte, code page 437's
glyphs, 256 colours and 24-bit colours (SGR and the art editors' own), and a file of about 1 MB."""
import random
import sys
from pathlib import Path

ESC = b"\x1b["


def sauce(art, width=80, ice=False, title=b"sample"):
    def field(text, size, pad=b" "):
        return text[:size].ljust(size, pad)

    return (art + b"\x1a" + b"SAUCE00" + field(title, 35) + field(b"tintrow", 20) +
            field(b"bench", 20) + b"20261218" + len(art).to_bytes(4, "little") + bytes([1, 1]) +
            width.to_bytes(2, "little") + (0).to_bytes(2, "little") + bytes(4) +
            bytes([0, 1 if ice else 0]) + field(b"IBM VGA", 22, b"\0"))


def glyphs(random_source, count):
    art_glyphs = [0xDB, 0xDC, 0xDF, 0xB0, 0xB1, 0xB2, 0xDD, 0xDE, 0xC4, 0xCD, 0xB3, 0xBA, 0x20]
    return bytes(random_source.choice(art_glyphs) for _ in range(count))


def sgr16(r):
    out = bytearray()
    for fore in range(8):
        for back in range(8):
            for bold in (0, 1):
                out += ESC + b"%d;%d;%dm" % (bold, 30 + fore, 40 + back) + glyphs(r, 2) + b"A"
        out += ESC + b"0m\r\n"
    return sauce(bytes(out))


def ice(r, flag):
    out = bytearray()
    for back in range(8):
        for fore in range(16):
            out += ESC + b"0;5;%s%d;%dm" % (b"1;" if fore > 7 else b"", 30 + fore % 8, 40 + back)
            out += glyphs(r, 4) + b"x"
        out += ESC + b"0m\r\n"
    return sauce(bytes(out), ice=flag)


def reverse(r):
    out = bytearray()
    for fore in range(8):
        out += ESC + b"7;%d;%dm" % (30 + fore, 47 - fore) + glyphs(r, 10)
        out += ESC + b"27m" + glyphs(r, 10) + ESC + b"1;7m" + b"bold reversed" + ESC + b"0m\r\n"
    return sauce(bytes(out))


def cursor(r):
    out = bytearray(ESC + b"2J" + ESC + b"1;1H")
    for row in range(1, 20):
        out += ESC + b"%d;%dH" % (row, 2 * row) + ESC + b"1;3%dm" % (row % 8) + glyphs(r, 8)
    out += ESC + b"5A" + ESC + b"10C" + ESC + b"44m" + b"up and right"
    out += ESC + b"3B" + ESC + b"20D" + ESC + b"41m" + b"down and left"
    out += ESC + b"s" + ESC + b"22;60H" + ESC + b"42mfar" + ESC + b"u" + ESC + b"43mback"
    out += ESC + b"999C" + ESC + b"45mX" + ESC + b"999D" + ESC + b"999A" + ESC + b"46mO"
    return sauce(bytes(out))


def erase(r):
    out = bytearray()
    for row in range(12):
        out += ESC + b"0;%d;%dm" % (31 + row % 7, 40 + row % 8) + glyphs(r, 60)
        out += ESC + b"%dD" % (10 + row) + ESC + b"%dK" % (row % 3) + ESC + b"0m\r\n"
    out += ESC + b"3;5H" + ESC + b"1J" + ESC + b"8;30H" + ESC + b"0J"
    return sauce(bytes(out))


def wrap(r):
    out = bytearray()
    for row in range(10):
        out += ESC + b"%d;4%dm" % (31 + row % 7, row % 8) + glyphs(r, 80 + 7 * row)
        out += b"\r" + ESC + b"1;37mCR" + b"\n" + b"LF only" + ESC + b"0m\r\n"
    return sauce(bytes(out))


def width(r):
    out = bytearray()
    for row in range(10):
        out += ESC + b"1;3%d;4%dm" % (row % 8, (row + 3) % 8) + glyphs(r, 160)
    return sauce(bytes(out), width=132)


def end_of_file(r):
    art = ESC + b"1;33;44m" + glyphs(r, 40) + ESC + b"0m\r\n"
    return sauce(art) + ESC + b"1;31mthis is past the record and never shown"


def code_page(_):
    out = bytearray()
    for byte in range(256):
        if byte in (9, 10, 13, 26, 27):
            byte = 0x2E
        out += ESC + b"%d;3%d;4%dm" % (byte % 2, byte % 8, (byte // 8) % 8) + bytes([byte])
        if byte % 64 == 63:
            out += ESC + b"0m\r\n"
    return sauce(bytes(out))


def colours256(r):
    out = bytearray()
    for index in range(256):
        out += ESC + b"38;5;%d;48;5;%dm" % (index, 255 - index) + glyphs(r, 1) + b"#"
        if index % 40 == 39:
            out += ESC + b"0m\r\n"
    return sauce(bytes(out))


def colours24(r, editors):
    out = bytearray()
    for row in range(12):
        for col in range(40):
            red, green, blue = (col * 6) % 256, (row * 21) % 256, ((col + row) * 9) % 256
            if editors:
                out += ESC + b"1;%d;%d;%dt" % (red, green, blue)
                out += ESC + b"0;%d;%d;%dt" % (blue, red, green)
            else:
                out += ESC + b"38;2;%d;%d;%d;48;2;%d;%d;%dm" % (red, green, blue, blue, red, green)
            out += glyphs(r, 1) + b"*"
        out += ESC + b"0m\r\n"
    return sauce(bytes(out))


def megabyte(r):
    out = bytearray()
    while len(out) < 1 << 20:
        for col in range(80):
            out += ESC + b"%d;%d;%dm" % (r.randint(0, 1), 30 + r.randint(0, 7), 40 + r.randint(0, 7))
            out += glyphs(r, 1)
    return sauce(bytes(out))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    r = random.Random(437)
    files = {
        "sgr16.ans": sgr16(r), "ice.ans": ice(r, True), "blink.ans": ice(r, False),
        "reverse.ans": reverse(r), "cursor.ans": cursor(r), "erase.ans": erase(r),
        "wrap.ans": wrap(r), "width132.ans": width(r), "eof.ans": end_of_file(r),
        "cp437.ans": code_page(r), "colours256.ans": colours256(r),
        "colours24-sgr.ans": colours24(r, False), "colours24-editors.ans": colours24(r, True),
    }
    for name, data in files.items():
        (folder / name).write_bytes(data)
    (folder.parent / "megabyte.ans").write_bytes(megabyte(r))


main()
