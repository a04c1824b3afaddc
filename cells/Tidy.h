#pragma once

#include "cells/CellDecoder.h"
#include "cells/CellEncoder.h"
#include "model/PopupDocument.h"

#include <string>
#include <string_view>
#include <vector>

// Rewrites lines in the shortest text that shows the same cells under the same rules. A line
// that is already as short keeps its bytes.
class Tidier {
public:
    Tidier(PreviewRules rules, TextEncoding encoding);

    // The line's shortest form; false, and `tidied` untouched, when the line is already shortest.
    bool Tidy(std::string_view line, std::string& tidied);

private:
    CellDecoder decoder_;
    CellEncoder encoder_;
    std::vector<Cell> cells_;
};

std::string TidyLine(std::string_view line, PreviewRules rules, TextEncoding encoding);

struct TidyReport {
    std::size_t bytesSaved = 0;
    int lines = 0;
    // Lines that fit in one IRC message once tidied.
    int linesThatFit = 0;
};

// Tidies lines first to last of the document in its encoding, setting only the lines that change;
// `room` is how many bytes of a line one IRC message carries.
TidyReport TidyLines(PopupDocument& document, int first, int last, PreviewRules rules, int room);

// "1,234 bytes saved; 98 of 100 lines fit in one IRC message", "nothing to shorten; ...".
std::string TidyReportText(const TidyReport& report);
