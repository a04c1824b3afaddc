#!/usr/bin/env python3
"""The IRC text of an ANSI file as a plain mapping writes it, the baseline for the import's bytes:
the characters in UTF-8, a full colour code (two digits each) before every character after an SGR
sequence changed the colours and at the start of every line, bold as the bright colour, cursor
forward as spaces, rows at the screen's width; other sequences are dropped."""
import re
import sys

ANSI_TO_IRC = [1, 5, 3, 7, 2, 6, 10, 15, 14, 4, 9, 8, 12, 13, 11, 0]
CP437 = (" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼" + "".join(chr(c) for c in range(32, 127)) +
         "⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0")

data = open(sys.argv[1], "rb").read()
columns = 80
if len(data) >= 128 and data[-128:-121] == b"SAUCE00":
    width = int.from_bytes(data[-32:-30], "little")
    columns = width if data[-34] == 1 and width > 0 else 80
    data = data[:-128]
data = data.split(b"\x1a")[0]
fore, back, bold = 7, 0, False
lines, line, column, changed = [], [], 0, True
for token in re.finditer(rb"\x1b\[([0-9;]*)([A-Za-z])|(.)", data, re.S):
    if token.group(3) is None:
        params, final = token.group(1), token.group(2)
        if final == b"m":
            for code in [int(p) if p else 0 for p in params.split(b";")]:
                if code == 0:
                    fore, back, bold = 7, 0, False
                elif code == 1:
                    bold = True
                elif 30 <= code <= 37:
                    fore = code - 30
                elif 40 <= code <= 47:
                    back = code - 40
            changed = True
        elif final == b"C":
            count = int(params or b"1")
            line.append(" " * count)
            column += count
        continue
    byte = token.group(3)[0]
    if byte == 10:
        lines.append("".join(line))
        line, column, changed = [], 0, True
        continue
    if byte == 13:
        continue
    if changed:
        line.append("\x03%02d,%02d" % (ANSI_TO_IRC[fore + (8 if bold else 0)], ANSI_TO_IRC[back]))
        changed = False
    line.append(CP437[byte])
    column += 1
    if column >= columns:
        lines.append("".join(line))
        line, column, changed = [], 0, True
lines.append("".join(line))
sys.stdout.write("\r\n".join(lines))
