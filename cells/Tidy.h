#pragma once

#include "cells/CellDecoder.h"
#include "cells/CellEncoder.h"
#include "model/PopupDocument.h"
#include "preview/LinePreparation.h"

#include <string>
#include <string_view>
#include <vector>

// Rewrites lines in the shortest text that shows the same cells under the same rules. A line
// that is already as short keeps its bytes, and so does one of codes alone, which would otherwise
// come out empty: a row no longer, and the end of a popup. In a popup, the " $+ " that joins its
// neighbours is one piece that no code enters, so that it joins them as before, and a line that
// the popup would show otherwise once its placeholders are filled in keeps its bytes.
class Tidier {
public:
    Tidier(PreviewRules rules, TextEncoding encoding, DocumentKind kind = DocumentKind::Popup);

    // The line's shortest form; false, and `tidied` untouched, when the line is already shortest.
    bool Tidy(std::string_view line, std::string& tidied);

private:
    // The cells that no code may come before: each " $+ " of the cells' text but its first
    // space, found from left to right as the popup finds them.
    void FindJoins();
    // The two lines show the same once the popup has filled in their placeholders: a code next
    // to a join stops it, one at the end keeps the space after a last placeholder, and one inside
    // a placeholder keeps it text.
    bool PlayAlike(std::string_view line, std::string_view tidied);

    CellDecoder decoder_;
    CellEncoder encoder_;
    DocumentKind kind_;
    // Filled in from no identity at a fixed time, every placeholder leaves its place the same way
    // in both lines.
    Identity nobody_;
    PreviewClock clock_;
    std::vector<Cell> cells_;
    std::vector<std::size_t> joined_;
};

std::string TidyLine(std::string_view line, PreviewRules rules, TextEncoding encoding,
                     DocumentKind kind = DocumentKind::Popup);

struct TidyReport {
    std::size_t bytesSaved = 0;
    int lines = 0;
    // Lines that fit in one IRC message once tidied.
    int linesThatFit = 0;
};

// Tidies lines first to last of the document in its encoding and kind, setting only the lines
// that change; `room` is how many bytes of a line one IRC message carries.
TidyReport TidyLines(PopupDocument& document, int first, int last, PreviewRules rules, int room);

// "1,234 bytes saved; 98 of 100 lines fit in one IRC message", "nothing to shorten; ...".
std::string TidyReportText(const TidyReport& report);
