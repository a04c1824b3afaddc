/*
 * Checks the conversion of a caret offset to line and column, and the rewriting of line breaks to
 * CR LF.
 */
#include "model/PopupDocument.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

TEST(CaretToLineColumn, Table) {
    const struct {
        const char* text;
        int offset;
        int line;
        int column;
    } cases[] = {
        {"", 0, 0, 0},
        {"ab\r\ncd", 2, 0, 2},
        {"ab\r\ncd", 4, 1, 0},
        {"ab\r\ncd", 6, 1, 2},
        {"ab\r\n", 4, 1, 0},
        {"ab\r\n\r\ncd", 6, 2, 0},
        {"ab\r\n\r\ncd", 4, 1, 0},
    };
    for (const auto& c : cases) {
        const StringDocument document(c.text);
        const LineColumn at = CaretToLineColumn(document, c.offset);
        EXPECT_EQ(at.line, c.line) << c.text << " @" << c.offset;
        EXPECT_EQ(at.column, c.column) << c.text << " @" << c.offset;
    }
}

TEST(NormalizeLineBreaks, BareCrAndBareLfBecomeCrLf) {
    // LF followed by CR is two breaks, so an empty line appears between d and e.
    EXPECT_EQ(NormalizeLineBreaks("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    EXPECT_EQ(NormalizeLineBreaks("\r"), "\r\n");
    EXPECT_EQ(NormalizeLineBreaks(""), "");
}
