#!/usr/bin/env python3
"""Cell agreement between ansilove's picture of an ANSI file and Tintrow's picture of its import.

usage: agreement.py ANSILOVE_PNG OURS_PNG COLUMNS OUR_CELL_WIDTH OUR_CELL_HEIGHT

ansilove draws cells of 8 x 16 pixels in the VGA palette; Tintrow draws its own cells in the IRC
palette. Each of ansilove's sixteen colours is put in the place of the IRC colour the import maps
it to, so that both pictures speak of the same sixteen, and any other colour (256 and 24-bit
colours) at the nearest of the 99 in OKLab, as the import puts it; a transparent pixel (past a line's end) is
the black of the screen. The fonts differ, and a shade is dithered in one picture and blended in
the other, so single pixels do not compare: a cell of ansilove's shows one or two colours, its
background and its text, and Tintrow's cell agrees when the mean of its pixels is a mix of those
two (within 20 of the line between them in RGB, less than any two of the sixteen lie apart). Only
cells that show something other than black in either picture count. Prints: agreeing cells,
counted cells, percentage."""
import subprocess
import sys

VGA = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170),
       (0, 170, 170), (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85),
       (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255)]
IRC = [(255, 255, 255), (0, 0, 0), (0, 0, 128), (0, 128, 0), (255, 0, 0), (128, 0, 0),
       (128, 0, 128), (255, 153, 0), (255, 255, 0), (0, 255, 0), (0, 128, 128), (0, 255, 255),
       (0, 0, 255), (255, 0, 255), (128, 128, 128), (192, 192, 192)]
ANSI_TO_IRC = [1, 5, 3, 7, 2, 6, 10, 15, 14, 4, 9, 8, 12, 13, 11, 0]
EXTENDED = [
    0x470000, 0x472100, 0x474700, 0x324700, 0x004700, 0x00472c, 0x004747, 0x002747, 0x000047,
    0x2e0047, 0x470047, 0x47002a, 0x740000, 0x743a00, 0x747400, 0x517400, 0x007400, 0x007449,
    0x007474, 0x004074, 0x000074, 0x4b0074, 0x740074, 0x740045, 0xb50000, 0xb56300, 0xb5b500,
    0x7db500, 0x00b500, 0x00b571, 0x00b5b5, 0x0063b5, 0x0000b5, 0x7500b5, 0xb500b5, 0xb5006b,
    0xff0000, 0xff8c00, 0xffff00, 0xb2ff00, 0x00ff00, 0x00ffa0, 0x00ffff, 0x008cff, 0x0000ff,
    0xa500ff, 0xff00ff, 0xff0098, 0xff5959, 0xffb459, 0xffff71, 0xcfff60, 0x6fff6f, 0x65ffc9,
    0x6dffff, 0x59b4ff, 0x5959ff, 0xc459ff, 0xff66ff, 0xff59bc, 0xff9c9c, 0xffd39c, 0xffff9c,
    0xe2ff9c, 0x9cff9c, 0x9cffdb, 0x9cffff, 0x9cd3ff, 0x9c9cff, 0xdc9cff, 0xff9cff, 0xff94d3,
    0x000000, 0x131313, 0x282828, 0x363636, 0x4d4d4d, 0x656565, 0x818181, 0x9f9f9f, 0xbcbcbc,
    0xe2e2e2, 0xffffff]
PALETTE = IRC + [(c >> 16, c >> 8 & 0xFF, c & 0xFF) for c in EXTENDED]


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data


def linear(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def oklab(rgb):
    r, g, b = (linear(c) for c in rgb)
    l = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3)
    m = (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3)
    s = (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


class NearestOf99(dict):
    """A colour of ansilove's to the IRC colour that shows it: the sixteen by their place, any
    other at the nearest of the 99."""

    labs = [oklab(c) for c in PALETTE]

    def __missing__(self, colour):
        lab = oklab(colour)
        best = min(range(len(PALETTE)),
                   key=lambda i: sum((x - y) ** 2 for x, y in zip(lab, self.labs[i])))
        self[colour] = PALETTE[best]
        return PALETTE[best]


def cells(picture, cell_width, cell_height, columns, rows, recolour):
    """Each cell's colours with their pixel counts, most first, and the mean of its pixels."""
    width, height, data = picture
    found = {}
    for row in range(rows):
        for col in range(columns):
            counts = {}
            total = [0, 0, 0]
            for y in range(row * cell_height, (row + 1) * cell_height):
                for x in range(col * cell_width, (col + 1) * cell_width):
                    colour = (0, 0, 0)
                    if x < width and y < height:
                        at = 4 * (y * width + x)
                        if data[at + 3] > 0:
                            colour = tuple(data[at:at + 3])
                            colour = recolour[colour] if recolour is not None else colour
                    counts[colour] = counts.get(colour, 0) + 1
                    total = [t + c for t, c in zip(total, colour)]
            pixels = cell_width * cell_height
            found[row, col] = (sorted(counts, key=counts.get, reverse=True),
                               tuple(t / pixels for t in total))
    return found


def distance_to_mix(point, a, b):
    """How far the point lies from every mix of colours a and b, in RGB."""
    ab = [y - x for x, y in zip(a, b)]
    length = sum(c * c for c in ab)
    t = 0 if length == 0 else max(0.0, min(1.0, sum((p - x) * c for p, x, c in
                                                     zip(point, a, ab)) / length))
    return sum((p - (x + t * c)) ** 2 for p, x, c in zip(point, a, ab)) ** 0.5


def main():
    ansilove = pixels(sys.argv[1])
    ours = pixels(sys.argv[2])
    columns, cell_width, cell_height = (int(a) for a in sys.argv[3:6])
    rows = max(ansilove[1] // 16, -(-ours[1] // cell_height))
    recolour = NearestOf99({VGA[i]: IRC[ANSI_TO_IRC[i]] for i in range(16)})
    theirs = cells(ansilove, ansilove[0] // columns, 16, columns, rows, recolour)
    mine = cells(ours, cell_width, cell_height, columns, rows, None)
    counted = agreeing = 0
    for cell, (colours, _) in theirs.items():
        mean = mine[cell][1]
        if colours == [(0, 0, 0)] and max(mean) < 1:
            continue
        counted += 1
        second = colours[1] if len(colours) > 1 else colours[0]
        if distance_to_mix(mean, colours[0], second) <= 20:
            agreeing += 1
    print(agreeing, counted, "%.2f" % (100 * agreeing / counted if counted else 100))


main()
