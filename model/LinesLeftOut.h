#pragma once

#include "model/PopupDocument.h"

#include <span>
#include <string>

// The lines of a document that the end-of-popup rule leaves out of a converted file and of the
// preview, so that the user can be told before they are lost from view.
struct LinesLeftOut {
    enum class Reason { None, EmptyLine, Capacity };

    Reason reason = Reason::None;
    // The popup's last line.
    int lastLine = 0;
    // The lines after it, up to the last line that holds text: empty lines at the end carry
    // nothing, and every popup read from a converted file ends with one.
    int count = 0;
};

LinesLeftOut LinesAfterPopup(const PopupDocument& document);

// A number with its thousands set apart: 16,777,216.
std::string Grouped(long long number);
// "1 line", "12 lines", "1,000,000 lines".
std::string LinesText(int count);
// Line numbers as a message names them: "4", "1, 2 and 3", the first ten and "and 5 more".
std::string LineNumbersText(std::span<const int> lines);
// Why the lines are left out: "a popup ends at its first empty line, line 4" (counted from 1,
// as the user sees lines) or "a popup holds at most 101 lines".
std::string WhyLeftOut(const LinesLeftOut& leftOut);
