/*
 * Checks the conversion of a picture to text art: its size, its colours, its block characters and
 * the text written for it. Most tests paint a small picture in exact palette colours, set the
 * options so that each pixel falls on a known part of a cell, and compare the cells that
 * ArtOfPicture returns. One test decodes the written lines again and compares them with those
 * cells, which ties the two results together. The rest cover the search for a width that fits,
 * options that are refused and a stop during work.
 */
#include "picture/PictureArt.h"

#include "cells/CellDecoder.h"
#include "model/ModernPalette.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <array>

namespace {

// A ColorValue holds red in its low byte, then green, then blue, so the bytes are taken apart in
// that order.
QColor PaletteColour(int index) {
    const ColorValue value = ModernIndexToColor(index);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QImage Filled(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The colours of the upper and lower half of a cell, as the eye sees them.
std::pair<CellColor, CellColor> Halves(const Cell& cell) {
    // A character other than the three named here is taken for the lower half block, so art made
    // of quarter blocks must not be passed in.
    const bool blank = cell.character == U' ';
    const bool full = cell.character == U'\u2588';
    const bool upper = cell.character == U'\u2580';
    const CellColor text = cell.fore;
    const CellColor back = cell.back;
    if (blank)
        return {back, back};
    if (full)
        return {text, text};
    return upper ? std::pair{text, back} : std::pair{back, text};
}

PictureOptions Options(CellForm form, Dithering dithering = Dithering::None) {
    PictureOptions options;
    options.form = form;
    options.dithering = dithering;
    return options;
}

} // namespace

TEST(PictureArt, RowsFollowThePictureInTheCellsProportions) {
    // Rows are columns × height ÷ width × aspect, rounded: 80 × 100 ÷ 200 × 0.5 = 20, and 3 × 1 ×
    // 0.5 = 1.5 gives 2. The strip comes to about 0.0006 and is raised to 1.
    struct Case {
        QSize picture;
        int columns;
        double aspect;
        int rows;
    };
    // A cell twice as tall as wide halves the rows; a strip keeps one row at least.
    const std::array cases{Case{{200, 100}, 80, 0.5, 20}, Case{{100, 100}, 80, 0.5, 40},
                           Case{{100, 300}, 10, 0.5, 15}, Case{{100, 100}, 40, 1.0, 40},
                           Case{{65535, 1}, 80, 0.5, 1},  Case{{1, 1}, 3, 0.5, 2}};
    for (const Case& c : cases) {
        PictureOptions options;
        options.cellAspect = c.aspect;
        EXPECT_EQ(ArtRows(c.picture, c.columns, options), c.rows) << c.picture.width();
    }
}

TEST(PictureArt, HalfBlocksShowTwoPixelsACellInTheirOwnColours) {
    // Four columns of two rows of palette colours: red over blue, green over green, ...
    const std::array<std::pair<int, int>, 4> columns{{{4, 2}, {3, 3}, {8, 1}, {0, 12}}};
    QImage picture(4, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        picture.setPixelColor(x, 0, PaletteColour(columns[x].first));
        picture.setPixelColor(x, 1, PaletteColour(columns[x].second));
    }
    // The pixels are palette colours already, so diffusion has no error to carry over and must
    // leave them as they are.
    PictureOptions options = Options(CellForm::HalfBlocks, Dithering::Diffusion);
    options.columns = 4;
    options.cellAspect = 0.5;
    const PictureArt art = ArtOfPicture(picture, options);
    ASSERT_EQ(art.cells.size(), 1u);
    ASSERT_EQ(art.cells[0].size(), 4u);
    // The halves are compared, not the characters: an upper block and a lower block with their
    // colours swapped look the same.
    for (std::size_t x = 0; x < 4; ++x) {
        const auto [upper, lower] = Halves(art.cells[0][x]);
        EXPECT_EQ(upper, IndexedColor(columns[x].first)) << x;
        EXPECT_EQ(lower, IndexedColor(columns[x].second)) << x;
    }
}

TEST(PictureArt, TheTextReadsBackAsTheCellsUnderEitherRulesAndEncoding) {
    // Hue changes across the picture. Downwards saturation falls to 255 - 188 = 67 and value rises
    // to 60 + 188 = 248, so both stay within 255. Columns 21 to 39 of the top ten rows are
    // transparent, which brings blank cells into the round trip.
    QImage picture(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixelColor(x, y,
                                  QColor::fromHsv((x * 6) % 360, 255 - y * 4, 60 + y * 4,
                                                  x > 20 && x < 40 && y < 10 ? 0 : 255));
    struct Case {
        CellForm form;
        Dithering dithering;
        PreviewRules rules;
        TextEncoding encoding;
        std::vector<int> colours;
    };
    std::vector<int> all99(99);
    for (int i = 0; i < 99; ++i)
        all99[static_cast<std::size_t>(i)] = i;
    // The Windows-1252 case uses whole cells because that encoding has no block characters.
    const std::array cases{
        Case{CellForm::HalfBlocks, Dithering::Diffusion, PreviewRules::Modern, TextEncoding::Utf8,
             all99},
        Case{CellForm::QuarterBlocks,
             Dithering::Ordered,
             PreviewRules::Modern,
             TextEncoding::Utf8,
             {}},
        Case{CellForm::HalfBlocks, Dithering::None, PreviewRules::Classic, TextEncoding::Utf8, {}},
        Case{CellForm::Whole,
             Dithering::Diffusion,
             PreviewRules::Classic,
             TextEncoding::Windows1252,
             {}},
    };
    for (const Case& c : cases) {
        PictureOptions options = Options(c.form, c.dithering);
        options.columns = 30;
        options.rules = c.rules;
        options.encoding = c.encoding;
        options.colours = c.colours;
        const PictureArt art = ArtOfPicture(picture, options);
        ASSERT_TRUE(art.problem.empty()) << art.problem;
        // The decoder takes the same rules and encoding as the art, since the same bytes can read
        // differently under others.
        CellDecoder decoder(c.rules, c.encoding);
        std::vector<Cell> read;
        for (std::size_t row = 0; row < art.lines.size(); ++row) {
            decoder.Decode(art.lines[row], read);
            EXPECT_TRUE(SameLook(read, art.cells[row])) << static_cast<int>(c.form) << " " << row;
            if (c.encoding == TextEncoding::Windows1252) {
                EXPECT_EQ(art.lines[row].find_first_of("\x80\x81\xDB\xDC\xDF"), std::string::npos);
            }
        }
    }
}

TEST(PictureArt, TransparentPixelsAreBlankCells) {
    // Opaque red on the left, nothing on the right; the lower half of the middle column is
    // opaque only.
    QImage picture(6, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so those not painted below must be cleared first.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            picture.setPixelColor(x, y, PaletteColour(4));
    // Six columns over six pixels give each pixel half a cell, so pixel (2, 3) is the lower half
    // of cell 2 in row 1. That row therefore keeps three cells.
    picture.setPixelColor(2, 3, PaletteColour(4));
    PictureOptions options = Options(CellForm::HalfBlocks);
    options.columns = 6;
    const PictureArt art = ArtOfPicture(picture, options);
    ASSERT_EQ(art.cells.size(), 2u);
    // Blank cells at a line's end are left out.
    EXPECT_EQ(art.cells[0].size(), 2u);
    ASSERT_EQ(art.cells[1].size(), 3u);
    const Cell& edge = art.cells[1][2];
    EXPECT_EQ(edge.character, U'\u2584');
    EXPECT_EQ(edge.fore, IndexedColor(4));
    // The transparent half can show only as the default background. The red half has to be the
    // text colour, which settles the choice of the lower block.
    EXPECT_EQ(edge.back, DefaultColor);
    EXPECT_TRUE(
        ArtOfPicture(Filled(8, 8, Qt::transparent), options).Text().find_first_not_of("\r\n") ==
        std::string::npos);
}

TEST(PictureArt, QuarterBlocksShowFourPixelsInTheBestTwoColours) {
    // Two cells: a checkerboard of white and black, and three blues with one yellow.
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, PaletteColour(0));
    picture.setPixelColor(1, 0, PaletteColour(1));
    picture.setPixelColor(0, 1, PaletteColour(1));
    picture.setPixelColor(1, 1, PaletteColour(0));
    for (const auto& [x, y] : std::array<std::pair<int, int>, 3>{{{2, 0}, {3, 0}, {2, 1}}})
        picture.setPixelColor(x, y, PaletteColour(2));
    picture.setPixelColor(3, 1, PaletteColour(8));
    PictureOptions options = Options(CellForm::QuarterBlocks, Dithering::Diffusion);
    // Two columns over four pixels make each cell cover 2 × 2 pixels, one for each quarter.
    options.columns = 2;
    const PictureArt art = ArtOfPicture(picture, options);
    ASSERT_EQ(art.cells.size(), 1u);
    ASSERT_EQ(art.cells[0].size(), 2u);
    const Cell& checker = art.cells[0][0];
    // ▚ fills upper left and lower right.
    EXPECT_TRUE((checker.character == U'\u259A' && checker.fore == IndexedColor(0) &&
                 checker.back == IndexedColor(1)) ||
                (checker.character == U'\u259E' && checker.fore == IndexedColor(1) &&
                 checker.back == IndexedColor(0)));
    const Cell& corner = art.cells[0][1];
    // The yellow pixel is the lower right quarter: drawn alone on blue, or left open by the three
    // blue quarters on yellow.
    EXPECT_TRUE((corner.character == U'\u2597' && corner.fore == IndexedColor(8) &&
                 corner.back == IndexedColor(2)) ||
                (corner.character == U'\u259B' && corner.fore == IndexedColor(2) &&
                 corner.back == IndexedColor(8)));
}

TEST(PictureArt, DitheringMixesTwoColoursForTheShadeBetween) {
    // A grey halfway in lightness between black and white, with only those two to show it.
    const QImage grey = Filled(40, 40, QColor(99, 99, 99));
    PictureOptions options = Options(CellForm::HalfBlocks);
    options.columns = 40;
    options.colours = {0, 1};
    // Gives the share of half cells that are white. It writes the dithering into the shared
    // options, so each call must name its own.
    const auto whiteShare = [&](Dithering dithering) {
        options.dithering = dithering;
        const PictureArt art = ArtOfPicture(grey, options);
        int white = 0;
        int all = 0;
        for (const auto& row : art.cells) {
            for (const Cell& cell : row) {
                const auto [upper, lower] = Halves(cell);
                white += (upper == IndexedColor(0)) + (lower == IndexedColor(0));
                all += 2;
            }
        }
        return static_cast<double>(white) / all;
    };
    const double none = whiteShare(Dithering::None);
    // Without dithering equal pixels get equal colours, so the art is all white or all black.
    EXPECT_TRUE(none == 0.0 || none == 1.0) << none;
    for (const Dithering dithering : {Dithering::Ordered, Dithering::Diffusion}) {
        const double share = whiteShare(dithering);
        // The bounds are wide because the two methods need not reach the same share; they only
        // have to mix clearly.
        EXPECT_GT(share, 0.25) << static_cast<int>(dithering);
        EXPECT_LT(share, 0.75) << static_cast<int>(dithering);
    }
}

TEST(PictureArt, FitIsTheWidestArtWhoseEveryLineFitsTheRoom) {
    QImage picture(120, 60, QImage::Format_ARGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixelColor(x, y, QColor::fromHsv((x * 3 + y * 7) % 360, 200, 230));
    PictureOptions options = Options(CellForm::HalfBlocks, Dithering::Diffusion);
    for (int i = 0; i < 99; ++i)
        options.colours.push_back(i);
    options.columns = 80;
    // With fitting on, columns is the upper limit of the search and not the width asked for.
    options.fitToRoom = true;
    options.room = 400;
    const PictureArt fitted = ArtOfPicture(picture, options);
    ASSERT_TRUE(fitted.problem.empty()) << fitted.problem;
    EXPECT_LT(fitted.columns, 80);
    EXPECT_LE(fitted.LongestLine(), 400);
    options.fitToRoom = false;
    // Every greater width is tried, not just the next one, because the longest line need not grow
    // steadily with the width: a later width could fit again.
    for (int wider = fitted.columns + 1; wider <= 80; ++wider) {
        options.columns = wider;
        EXPECT_GT(ArtOfPicture(picture, options).LongestLine(), 400) << wider;
    }
    options.fitToRoom = true;
    // A room of 2 does not hold even one column of this picture, so a problem is reported instead
    // of empty art.
    options.room = 2;
    EXPECT_FALSE(ArtOfPicture(picture, options).problem.empty());
}

TEST(PictureArt, OptionsNoDocumentCanHoldAreRefusedInWords) {
    const QImage picture = Filled(4, 4, Qt::red);
    PictureOptions halfIn1252 = Options(CellForm::HalfBlocks);
    halfIn1252.encoding = TextEncoding::Windows1252;
    PictureOptions extendedUnderClassic = Options(CellForm::Whole);
    extendedUnderClassic.rules = PreviewRules::Classic;
    extendedUnderClassic.colours = {1, 52};
    PictureOptions noColumns = Options(CellForm::Whole);
    noColumns.columns = 0;
    // Each set breaks one rule: a block character in Windows-1252, colour 52 where Classic names 0
    // to 15, and a width of zero. A refusal leaves no lines behind.
    for (const PictureOptions& options : {halfIn1252, extendedUnderClassic, noColumns}) {
        const PictureArt art = ArtOfPicture(picture, options);
        EXPECT_FALSE(art.problem.empty());
        EXPECT_TRUE(art.lines.empty());
    }
}

TEST(PictureArt, AStopAskedForEndsTheWork) {
    WorkProgress progress;
    // The stop is set before the work starts, so the result does not depend on timing. It arrives
    // as an exception and not as a problem text.
    progress.Stop();
    EXPECT_THROW(ArtOfPicture(Filled(100, 100, Qt::blue), PictureOptions{}, &progress),
                 WorkStopped);
}
