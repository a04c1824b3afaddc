#pragma once

#include "ansi/AnsiScreen.h"
#include "ansi/Sauce.h"
#include "cells/Cell.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AnsiImportOptions {
    // The palette colours go to: the sixteen of a Classic document or today's 99.
    PreviewRules rules = PreviewRules::Modern;
    // Keep every line within this many bytes, one IRC message (FitLine); none: lines as long as
    // the art makes them.
    std::optional<int> fitRoom;
};

// ANSI art as an art document: one line per row of the screen, in UTF-8 and the shortest codes.
struct AnsiArt {
    // The lines, each ended by CR LF but the last.
    std::string text;
    std::optional<SauceRecord> sauce;
    int width = 80;
    // The bytes were UTF-8 rather than code page 437.
    bool utf8 = false;
    // The art held more cells than are read: the rows from this one on (from 0) are incomplete.
    int firstRowCut = -1;
    // Fit's work: the lines (from 1) it cut cells off, and how many colours it merged in all.
    std::vector<int> linesCut;
    int coloursMerged = 0;
};

// The cells of a row of played art, less the blank cells at its end: spaces on the screen's black.
std::vector<Cell> CellsOfRow(const std::vector<AnsiCell>& row);

// The width of the screen the art is played on: SAUCE's for character art, else 80.
int ScreenWidthOf(const std::optional<SauceRecord>& sauce);

// Reads the bytes of a file of ANSI art: its SAUCE record, then the art, played on a screen of
// the record's width in code page 437, or in UTF-8 when the bytes are UTF-8 and the record names
// no font of code page 437.
AnsiArt ImportAnsi(std::string_view file, const AnsiImportOptions& options = {});

// "Lines 3, 7 and 9 were cut to fit one IRC message."; empty when none were.
std::string LinesCutText(const std::vector<int>& lines);
