/*
 * Shortens the codes of lines without changing the cells they show. Tidier decodes a line to
 * cells, marks those that must stay joined, has the encoder write them as text and takes the
 * result when it is smaller and, for a popup, plays alike. TidyLines runs one Tidier over a range
 * of a document and counts the outcome, which TidyReportText puts into words. The cells and joins
 * are buffers refilled line by line: joined_ holds positions in the current cells_, so FindJoins
 * has to run between decoding and encoding.
 */
#include "cells/Tidy.h"

namespace {

constexpr std::string_view Join = " $+ ";

bool IsByte(const Cell& cell, char byte) {
    return cell.size == 1 && cell.bytes[0] == byte;
}

} // namespace

Tidier::Tidier(PreviewRules rules, TextEncoding encoding, DocumentKind kind)
    : decoder_(rules, encoding)
    , encoder_(rules)
    , kind_(kind) {
    clock_.now = [] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); };
    clock_.locale = QLocale::c();
}

bool Tidier::Tidy(std::string_view line, std::string& tidied) {
    decoder_.Decode(line, cells_);
    if (cells_.empty())
        return false;
    FindJoins();
    std::string shortest;
    encoder_.Encode(cells_, shortest, joined_);
    if (shortest.size() >= line.size())
        return false;
    // The costlier check comes last, for lines that did get shorter. It decodes into vectors of
    // its own, so cells_ is left as it was.
    if (kind_ == DocumentKind::Popup && !PlayAlike(line, shortest))
        return false;
    tidied = std::move(shortest);
    return true;
}

void Tidier::FindJoins() {
    joined_.clear();
    if (kind_ == DocumentKind::Art)
        return;
    const std::size_t size = cells_.size();
    for (std::size_t at = 0; at + Join.size() <= size;) {
        if (IsByte(cells_[at], ' ') && IsByte(cells_[at + 1], '$') && IsByte(cells_[at + 2], '+') &&
            IsByte(cells_[at + 3], ' ')) {
            // Going on after the whole join keeps its last space from opening another: in " $+ $+
            // " cells 1, 2 and 3 are marked, the search resumes at 4, and the second "$+" is no
            // join.
            joined_.insert(joined_.end(), {at + 1, at + 2, at + 3});
            at += Join.size();
        } else {
            ++at;
        }
    }
}

bool Tidier::PlayAlike(std::string_view line, std::string_view tidied) {
    const std::string played = PreparePopupLine(std::string(line), nobody_, clock_);
    const std::string tidiedPlayed = PreparePopupLine(std::string(tidied), nobody_, clock_);
    // Without placeholders both show their own cells, which are the same.
    if (played == line && tidiedPlayed == tidied)
        return true;
    std::vector<Cell> before;
    decoder_.Decode(played, before);
    std::vector<Cell> after;
    decoder_.Decode(tidiedPlayed, after);
    return SameLook(before, after);
}

std::string TidyLine(std::string_view line, PreviewRules rules, TextEncoding encoding,
                     DocumentKind kind) {
    std::string tidied;
    if (!Tidier(rules, encoding, kind).Tidy(line, tidied))
        return std::string(line);
    return tidied;
}

TidyReport TidyLines(PopupDocument& document, int first, int last, PreviewRules rules, int room) {
    TidyReport report;
    Tidier tidier(rules, document.Encoding(), document.Kind());
    std::string tidied;
    for (int i = first; i <= last; ++i) {
        const std::string line = document.GetLine(i);
        std::size_t size = line.size();
        if (tidier.Tidy(line, tidied)) {
            document.SetLine(i, tidied);
            // Cannot wrap below zero, since Tidy returns true for a strictly shorter text alone.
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
    // Signed, so that short numbers end below zero instead of wrapping. Working from the right
    // keeps the positions still to come valid: 1234567 gets a comma at 4, then at 1, and becomes
    // 1,234,567.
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
