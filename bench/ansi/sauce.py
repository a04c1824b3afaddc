#!/usr/bin/env python3
"""Prints the columns an ANSI file's screen has (SAUCE's TInfo1 for character art, else 80) and
whether its SAUCE record asks for iCE colours (1 or 0)."""
import sys

data = open(sys.argv[1], "rb").read()
record = data[-128:] if len(data) >= 128 and data[-128:-121] == b"SAUCE00" else None
columns, ice = 80, 0
if record:
    width = int.from_bytes(record[96:98], "little")
    if record[94] == 1 and width > 0:
        columns = min(width, 1000)
    ice = record[105] & 1
print(columns, ice)
