#include "cells/CellDecoder.h"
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

// Shapes, fills and a filled selection lay the colour of the button in whole cells too: the left
// button's default is the default text colour, the right button's the default background, as
// the text written reads back.
TEST(ToolButtonsTest, EachButtonsDefaultIsItsOwnDefaultInWholeCells) {
    DrawFixture doc("", TextEncoding::Utf8, PreviewRules::Modern);
    doc.canvas.SetWidth(4);
    ToolController tools(doc.canvas);
    tools.ink.text = DefaultColor;
    tools.ink.background = IndexedColor(4);
    const auto click = [&](Tool tool, int column, bool secondary) {
        tools.SetTool(tool);
        tools.Press({{0, column}, false}, secondary);
        tools.Release({{0, column}, false});
    };
    click(Tool::Fill, 0, false);
    tools.ink.background = DefaultColor;
    click(Tool::Rectangle, 1, true);
    tools.ink.text = IndexedColor(2);
    click(Tool::Line, 2, false);
    tools.SetSelection(CanvasRect{0, 3, 1, 1});
    tools.FillSelection(DefaultColor);
    const std::vector<Cell> read =
        DecodeCells(doc.Line(0), PreviewRules::Modern, TextEncoding::Utf8);
    ASSERT_EQ(read.size(), 4u) << doc.Line(0);
    const CellColor shown[] = {DefaultColor, ShownDefaultBackground, IndexedColor(2), DefaultColor};
    for (std::size_t column = 0; column < 4; ++column)
        EXPECT_EQ(BackgroundOf(read[column]), shown[column]) << column << " " << doc.Line(0);
}

// The right button's pencil draws its character in the background colour on the text colour,
// the defaults each as itself, as the text written reads back.
TEST(ToolButtonsTest, TheRightButtonsPencilShowsTheDefaultsAsThemselves) {
    const struct {
        CellColor text;
        CellColor background;
        CellColor shownText;
        CellColor shownBackground;
    } cases[] = {
        {IndexedColor(4), DefaultColor, ShownDefaultBackground, IndexedColor(4)},
        {DefaultColor, IndexedColor(4), IndexedColor(4), DefaultColor},
        {DefaultColor, DefaultColor, ShownDefaultBackground, DefaultColor},
        {IndexedColor(4), IndexedColor(2), IndexedColor(2), IndexedColor(4)},
    };
    for (const auto& c : cases) {
        DrawFixture doc("", TextEncoding::Utf8, PreviewRules::Modern);
        doc.canvas.SetWidth(1);
        ToolController tools(doc.canvas);
        tools.ink.text = c.text;
        tools.ink.background = c.background;
        tools.ink.character = U'x';
        tools.Press({{0, 0}, false}, true);
        tools.Release({{0, 0}, false});
        const std::vector<Cell> read =
            DecodeCells(doc.Line(0), PreviewRules::Modern, TextEncoding::Utf8);
        ASSERT_EQ(read.size(), 1u) << doc.Line(0);
        EXPECT_EQ(TextColorOf(read[0]), c.shownText) << doc.Line(0);
        EXPECT_EQ(BackgroundOf(read[0]), c.shownBackground) << doc.Line(0);
    }
}
