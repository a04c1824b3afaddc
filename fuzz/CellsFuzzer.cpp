// Cells and the shortest text, under both rule sets and in both encodings: the input's first byte
// picks them, the rest is a line. Its tidied form shows the same cells in no more bytes and is
// final; the cells written back read as the same cells, and a Classic line that can be is written
// back as text that today's rules read as the same cells too.
#include "cells/Tidy.h"
#include "model/ModernCodes.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Both rules read the sixteen colours alike, and a byte that is text to the Classic rules and a
// code today cannot be written alike.
bool WrittenAlike(const Cell& cell) {
    const auto ofTheSixteen = [](CellColor color) {
        return IsIndexed(color) && IndexOf(color) < 16;
    };
    const std::string_view bytes = cell.Bytes();
    return ofTheSixteen(cell.fore) && ofTheSixteen(cell.back) &&
           std::none_of(bytes.begin(), bytes.end(), moderncodes::IsCode);
}

// Today's rules leave at the default what the Classic line start shows: black on white.
bool ReadTheSameToday(const std::string& text, const std::vector<Cell>& cells,
                      TextEncoding encoding) {
    std::vector<Cell> today = DecodeCells(text, PreviewRules::Modern, encoding);
    for (Cell& cell : today) {
        cell.fore = cell.fore == DefaultColor ? IndexedColor(1) : cell.fore;
        cell.back = cell.back == DefaultColor ? IndexedColor(0) : cell.back;
    }
    return SameLook(today, cells);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto rules = (data[0] & 1) != 0 ? PreviewRules::Modern : PreviewRules::Classic;
    const auto encoding = (data[0] & 2) != 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<Cell> cells = DecodeCells(line, rules, encoding);
    const std::string encoded = EncodeCells(cells, rules);
    if (!SameLook(DecodeCells(encoded, rules, encoding), cells))
        std::abort();
    if (rules == PreviewRules::Classic && std::all_of(cells.begin(), cells.end(), WrittenAlike) &&
        !ReadTheSameToday(encoded, cells, encoding))
        std::abort();
    const std::string tidied = TidyLine(line, rules, encoding);
    if (tidied.size() > line.size() || !SameLook(DecodeCells(tidied, rules, encoding), cells))
        std::abort();
    if (TidyLine(tidied, rules, encoding) != tidied)
        std::abort();
    return 0;
}
