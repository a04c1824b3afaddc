#pragma once

#include "model/Palette.h"
#include "tests/support/OffscreenApplication.h"

#include <string>
#include <vector>

// The largest popup the preview shows: 101 lines of 4,096 characters with a colour change every
// eight characters.
struct ColouredText {
    struct Piece {
        ColorValue fore;
        ColorValue back;
        std::string text;
    };
    // One list of pieces a line.
    std::vector<std::vector<Piece>> lines;
    long long TextCharacters() const;
};

ColouredText LargestPopup();
// Lines of that many characters, a colour change every eight.
ColouredText ColouredLines(int lines, int length);

// The same text for a terminal: 24-bit SGR colour sequences and CR LF line ends.
std::string AsTerminalBytes(const ColouredText& text);
