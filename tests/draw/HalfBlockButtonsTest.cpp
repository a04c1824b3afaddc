#include "draw/ToolController.h"
#include "tests/draw/DrawFixture.h"
#include "tests/support/CaretCodes.h"

#include <gtest/gtest.h>

// The buttons' default colours in half blocks: the right button's is the default background, the
// left button's the default text colour, each in the half it was painted in.
TEST(HalfBlockTest, EachButtonsDefaultIsItsOwnDefault) {
    DrawFixture doc("", TextEncoding::Utf8, PreviewRules::Modern);
    doc.canvas.SetWidth(2);
    ToolController tools(doc.canvas);
    tools.SetHalfBlocks(true);
    tools.ink.text = IndexedColor(4);
    tools.ink.background = DefaultColor;
    const auto click = [&](CanvasPoint cell, bool lowerHalf, bool secondary) {
        tools.Press({cell, lowerHalf}, secondary);
        tools.Release({cell, lowerHalf});
    };
    click({0, 0}, false, false);
    EXPECT_EQ(doc.Line(0), CaretCodes("^C4\u2580"));
    click({0, 0}, false, true);
    tools.ink.text = DefaultColor;
    click({0, 1}, true, false);
    EXPECT_EQ(doc.Line(0), CaretCodes(" \u2584"));
}
