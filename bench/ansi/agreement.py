#!/usr/bin/env python3
"""Cell agreement between ansilove's picture of an ANSI file and Tintrow's picture of its import.

usage: agreement.py ANSILOVE_PNG OURS_PNG COLUMNS OUR_CELL_WIDTH OUR_CELL_HEIGHT

ansilove draws cells of 8 x 16 pixels in the VGA palette; Tintrow draws its own cells in the IRC
palette. Each of ansilove's sixteen colours is put in the place of the IRC colour the import maps
it to, so that both pictures speak of the same sixteen; a transparent pixel (past a line's end) is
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


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data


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
                            colour = recolour.get(tuple(data[at:at + 3]), tuple(data[at:at + 3]))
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
    vga_to_irc = {VGA[i]: IRC[ANSI_TO_IRC[i]] for i in range(16)}
    theirs = cells(ansilove, ansilove[0] // columns, 16, columns, rows, vga_to_irc)
    mine = cells(ours, cell_width, cell_height, columns, rows, {})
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
