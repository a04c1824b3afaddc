// Cells and the shortest text, under both rule sets and in both encodings: the input's first byte
// picks them, the rest is a line. Its tidied form shows the same cells in no more bytes and is
// final; the cells written back read as the same cells.
#include "cells/Tidy.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto rules = (data[0] & 1) != 0 ? PreviewRules::Modern : PreviewRules::Classic;
    const auto encoding = (data[0] & 2) != 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<Cell> cells = DecodeCells(line, rules, encoding);
    if (!SameLook(DecodeCells(EncodeCells(cells, rules), rules, encoding), cells))
        std::abort();
    const std::string tidied = TidyLine(line, rules, encoding);
    if (tidied.size() > line.size() || !SameLook(DecodeCells(tidied, rules, encoding), cells))
        std::abort();
    if (TidyLine(tidied, rules, encoding) != tidied)
        std::abort();
    return 0;
}
