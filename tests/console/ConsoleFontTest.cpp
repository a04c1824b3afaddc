#include "console/ColorConsole.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(ConsoleFont, SameSizeFaceChangeOnlyWidensCells) {
    TColorConsole console;
    console.SetCols(10);
    console.SetRows(4);
    // Cells taken from a proportional face, whose average character is narrower than the
    // fixed-pitch face's at the same size.
    console.SetOptions(console.Options().Without(coFixedPitchOnly));
    console.Font().SetName(QStringLiteral("DejaVu Sans"));
    console.Reset();
    const int narrowWidth = console.CellWidth();
    const int narrowHeight = console.CellHeight();
    const int narrowBaseline = console.Baseline();
    TFixedFont wideFace;
    wideFace.SetName(QStringLiteral("Courier"));
    wideFace.SetHeight(console.Font().Height());
    const TextMetrics wide = wideFace.Metrics();
    ASSERT_GT(wide.averageWidth, narrowWidth) << "the case needs a face wider than the first";

    console.Font().SetName(wideFace.Name());
    EXPECT_EQ(console.CellWidth(), wide.averageWidth);
    EXPECT_EQ(console.CellHeight(), std::max(narrowHeight, wide.height + wide.externalLeading));
    EXPECT_EQ(console.Baseline(), std::max(narrowBaseline, wide.ascent));
    for (const std::int32_t w : console.CellWidths())
        EXPECT_EQ(w, wide.averageWidth);

    // Back to the narrower face, then a style: the cells stay as wide as they became.
    console.Font().SetName(QStringLiteral("DejaVu Sans"));
    console.Font().SetStyle(true, false);
    EXPECT_EQ(console.CellWidth(), wide.averageWidth) << "cells never shrink on a face change";
    for (const std::int32_t w : console.CellWidths())
        EXPECT_EQ(w, wide.averageWidth);
    console.Font().SetStyle(false, false);
    console.Reset();
    EXPECT_EQ(console.CellWidth(), narrowWidth);
    EXPECT_EQ(console.CellHeight(), narrowHeight);
}
