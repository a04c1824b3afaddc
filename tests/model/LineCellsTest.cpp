#include "model/LineCells.h"

#include "model/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int Walked(std::string_view line, std::size_t column) {
    int cells = 0;
    for (std::size_t b = 0; b < column;) {
        const utf8::Decoded d = utf8::DecodeAt(line, b);
        cells += utf8::CellWidth(d.character);
        b += static_cast<std::size_t>(d.length);
    }
    return cells;
}

} // namespace

// Wide characters, marks and blocks over many checkpoints: every count agrees with a walk from the
// line's start, also after edits in the middle that the index is told of.
TEST(LineCells, CountsAgreeWithAWalkFromTheStartAfterEdits) {
    std::string line;
    while (line.size() < 50'000)
        line += "ab\xE4\xB8\xAD"
                "e\xCC\x81\xE2\x96\x88 ";
    LineCells cells;
    for (const std::size_t edit : {30'000u, 100u, 49'000u}) {
        for (std::size_t column = 0; column < line.size() + 997; column += 997) {
            const std::size_t at = utf8::BoundaryAtOrBefore(line, column);
            ASSERT_EQ(cells.CellOf(line, at), Walked(line, at)) << at;
        }
        const int cell = Walked(line, line.size()) / 2;
        const LineCells::Point before = cells.Before(line, cell);
        EXPECT_LE(before.cell, cell);
        EXPECT_EQ(before.cell, Walked(line, before.column));
        const std::size_t at = utf8::BoundaryAtOrBefore(line, edit);
        line.insert(at, "\xE4\xB8\xAD\xE4\xB8\xAD");
        cells.ForgetFrom(at);
    }
}
