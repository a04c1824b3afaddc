#include "model/PopupArrays.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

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
