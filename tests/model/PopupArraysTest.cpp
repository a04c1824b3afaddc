#include "model/PopupArrays.h"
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
    EXPECT_EQ(NormalizeLineBreaks("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    EXPECT_EQ(NormalizeLineBreaks("\r"), "\r\n");
    EXPECT_EQ(NormalizeLineBreaks(""), "");
}

TEST(SnapshotEditorLines, TakesLines0To100Only) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    const StringDocument document(text);
    PopupArrays arrays;
    SnapshotEditorLines(document, arrays);
    EXPECT_EQ(arrays.ExportLines[0], "line0");
    EXPECT_EQ(arrays.ExportLines[100], "line100");
    EXPECT_EQ(LastPopupLine(arrays.ExportLines), 100);
}

TEST(LastPopupLine, EndsBeforeTheFirstEmptyLineAfterLine0) {
    const struct {
        const char* text;
        int last;
    } cases[] = {{"ab\r\n\r\ncd", 0}, {"\r\nx", 1}, {"", 0}, {"a\r\nb\r\nc", 2}, {"a\r\nb\r\n", 1}};
    for (const auto& c : cases) {
        PopupArrays arrays;
        SnapshotEditorLines(StringDocument(c.text), arrays);
        EXPECT_EQ(LastPopupLine(arrays.ExportLines), c.last) << c.text;
    }
    PopupArrays arrays;
    SnapshotEditorLines(StringDocument("ab\r\n\r\ncd"), arrays);
    EXPECT_EQ(arrays.ExportLines[2], "cd");
    EXPECT_EQ(arrays.ExportLines[3], "");
}
