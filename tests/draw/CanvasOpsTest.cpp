/*
 * Checks the operations that reshape a whole canvas or paint all of it: inserting and deleting
 * rows and columns, resizing, cropping and clearing. A table runs the reshaping ones on the same
 * three-line text, with a new fixture for each case. The width gets a test of its own because it
 * can be larger than the text shows and still has to follow undo and redo. Resize takes the width
 * first and the number of rows second, the reverse of the order in rectangles.
 */
#include "draw/CanvasOps.h"
#include "model/Palette.h"
#include "tests/draw/DrawFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// The middle row is c, a coloured d and a wide character at columns 2 and 3, so the canvas starts
// 4 wide. Inserting at column 3 would split that character, so the space goes in at 2 and the
// width becomes 5. Deleting columns 0 to 2 leaves only its right half, as a space. Rows that end
// before the insertion point are not padded.
TEST(CanvasOpsTest, RowsAndColumnsComeAndGoAsOneUndoStep) {
    const std::string text = "ab\r\nc\x03"
                             "4d\xE3\x81\x82\r\nef";
    const struct {
        const char* name;
        std::function<void(Canvas&)> operation;
        Lines lines;
        int width;
    } cases[] = {
        {"insert rows",
         [](Canvas& c) { InsertRows(c, 1, 2); },
         {"ab", "", "",
          "c\x03"
          "4d\xE3\x81\x82",
          "ef"},
         4},
        {"insert rows below",
         [](Canvas& c) { InsertRows(c, 3, 1); },
         {"ab",
          "c\x03"
          "4d\xE3\x81\x82",
          "ef", ""},
         4},
        {"delete a row", [](Canvas& c) { DeleteRows(c, 1, 1); }, {"ab", "ef"}, 2},
        {"delete past the end", [](Canvas& c) { DeleteRows(c, 1, 9); }, {"ab"}, 2},
        {"delete every row", [](Canvas& c) { DeleteRows(c, 0, 3); }, {""}, 0},
        {"insert columns",
         [](Canvas& c) { InsertColumns(c, 1, 2); },
         {"a  b",
          "c\x03"
          "4  d\xE3\x81\x82",
          "e  f"},
         6},
        {"insert into a wide character, which moves whole",
         [](Canvas& c) { InsertColumns(c, 3, 1); },
         {"ab",
          "c\x03"
          "4d \xE3\x81\x82",
          "ef"},
         5},
        {"delete columns cutting a wide character",
         [](Canvas& c) { DeleteColumns(c, 0, 3); },
         {"", " ", ""},
         1},
        {"resize", [](Canvas& c) { Resize(c, 1, 4); }, {"a", "c", "e", ""}, 1},
        {"crop",
         [](Canvas& c) {
             Crop(c, {1, 1, 2, 1});
         },
         {"\x03"
          "4d",
          "f"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
        c.operation(doc.canvas);
        Lines lines;
        for (int row = 0; row < doc.control.Text().LineCount(); ++row)
            lines.push_back(doc.Line(row));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(doc.canvas.Width(), c.width);
        // Deleting every row still leaves one empty line, so the height is then 1 while the width
        // is 0.
        EXPECT_EQ(doc.canvas.Height(), static_cast<int>(c.lines.size()));
        doc.control.Undo();
        EXPECT_EQ(doc.control.Text().Text(), text);
    }
}

// The width set by a resize goes with its step: undo takes it back and redo brings it again,
// until a new change leaves nothing to redo. A resize that changes no text goes with the step
// before it.
TEST(CanvasOpsTest, TheWidthOfAResizeFollowsUndoAndRedo) {
    DrawFixture doc("ab\r\ncd", TextEncoding::Utf8, PreviewRules::Modern);
    // This width is larger than the two columns of text, so undo can return to it only if it was
    // remembered, not measured again.
    doc.canvas.SetWidth(10);
    Resize(doc.canvas, 30, 3);
    EXPECT_EQ(doc.canvas.Width(), 30);
    doc.control.Undo();
    EXPECT_EQ(doc.canvas.Width(), 10);
    EXPECT_EQ(doc.canvas.Height(), 2);
    doc.control.Redo();
    EXPECT_EQ(doc.canvas.Width(), 30);
    doc.control.Undo();
    // Drawing after the undo drops the step that could be redone, and the 30 columns that went
    // with it must not come back.
    doc.canvas.Put({0, 0}, Pencil('x', IndexedColor(4), IndexedColor(2)));
    EXPECT_FALSE(doc.control.Text().CanRedo());
    EXPECT_EQ(doc.canvas.Width(), 10);

    // The canvas already has two rows, so only the width changes. The next undo therefore takes
    // back the x drawn above together with the 40 columns.
    Resize(doc.canvas, 40, 2);
    EXPECT_EQ(doc.canvas.Width(), 40);
    doc.control.Undo();
    EXPECT_EQ(doc.canvas.Width(), 10);
    EXPECT_EQ(doc.control.Text().Text(), "ab\r\ncd");
}

TEST(CanvasOpsTest, ClearingPaintsEveryCellOfTheCanvas) {
    DrawFixture doc("ab\r\n\x03"
                    "4,2c",
                    TextEncoding::Windows1252, PreviewRules::Classic);
    EXPECT_EQ(ClearTo(doc.canvas, IndexedColor(12)), Refusal::None);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const ColumnCell cell = doc.canvas.At({row, column});
            EXPECT_EQ(cell.characters, U" ");
            EXPECT_EQ(cell.look.back, IndexedColor(12));
            // Row 1 holds a single character, so its column 1 began past the line's end; clearing
            // has to write a real cell there.
            EXPECT_FALSE(cell.pastLine);
        }
    }
    EXPECT_EQ(ClearTo(doc.canvas, DefaultColor), Refusal::ColourNotAllowed);
}

} // namespace
