#include "cells/Tidy.h"

Tidier::Tidier(PreviewRules rules, TextEncoding encoding)
    : decoder_(rules, encoding)
    , encoder_(rules) {}

bool Tidier::Tidy(std::string_view line, std::string& tidied) {
    decoder_.Decode(line, cells_);
    std::string shortest;
    encoder_.Encode(cells_, shortest);
    if (shortest.size() >= line.size())
        return false;
    tidied = std::move(shortest);
    return true;
}

std::string TidyLine(std::string_view line, PreviewRules rules, TextEncoding encoding) {
    std::string tidied;
    if (!Tidier(rules, encoding).Tidy(line, tidied))
        return std::string(line);
    return tidied;
}

TidyReport TidyLines(PopupDocument& document, int first, int last, PreviewRules rules, int room) {
    TidyReport report;
    Tidier tidier(rules, document.Encoding());
    std::string tidied;
    for (int i = first; i <= last; ++i) {
        const std::string line = document.GetLine(i);
        std::size_t size = line.size();
        if (tidier.Tidy(line, tidied)) {
            document.SetLine(i, tidied);
            report.bytesSaved += line.size() - tidied.size();
            size = tidied.size();
        }
        ++report.lines;
        if (size <= static_cast<std::size_t>(room))
            ++report.linesThatFit;
    }
    return report;
}

namespace {

// Thousands set off with commas, as the status bar's other counts are.
std::string Grouped(std::size_t number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

} // namespace

std::string TidyReportText(const TidyReport& report) {
    const std::string saved = report.bytesSaved == 0
                                  ? "nothing to shorten"
                                  : Grouped(report.bytesSaved) +
                                        (report.bytesSaved == 1 ? " byte saved" : " bytes saved");
    return saved + "; " + Grouped(static_cast<std::size_t>(report.linesThatFit)) + " of " +
           Grouped(static_cast<std::size_t>(report.lines)) +
           (report.lines == 1 ? " line fits" : " lines fit") + " in one IRC message";
}
