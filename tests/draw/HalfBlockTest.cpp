#include "draw/HalfBlock.h"
#include "draw/Shapes.h"
#include "export/PreviewRenderer.h"
#include "model/ModernPalette.h"
#include "tests/draw/DrawFixture.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int Rows = 2;
constexpr int Columns = 6;

// The pixels a channel shows: each line of the written text rendered by the preview under the
// default colours, a cell read as two pixels (a full block in its text colour, its background
// under it being the gap some clients leave); past a line's end, its background.
class ChannelPixels {
public:
    ChannelPixels(PreviewRules rules, DefaultColours defaults)
        : defaults_(defaults) {
        options_.rules = rules;
        options_.bare = true;
        options_.defaults = defaults;
    }

    std::vector<std::vector<QRgb>> Read(const DrawFixture& doc) {
        StringDocument document(doc.control.Text().Text());
        document.SetEncoding(TextEncoding::Utf8);
        const ExportGrid grid = renderer_.Render(document, SampleIdentity(), options_);
        const QRgb lineBack =
            options_.rules == PreviewRules::Classic ? qRgb(255, 255, 255) : Rgb(defaults_.back);
        std::vector<std::vector<QRgb>> pixels(2 * Rows, std::vector<QRgb>(Columns, lineBack));
        for (std::size_t row = 0; row < grid.rows.size() && row < Rows; ++row) {
            for (std::size_t column = 0; column < grid.rows[row].size() && column < Columns;
                 ++column) {
                const ExportCell& cell = grid.rows[row][column];
                QRgb upper = cell.back;
                QRgb lower = cell.back;
                if (cell.character == U'\u2580' || cell.character == U'\u2588')
                    upper = cell.fore;
                if (cell.character == U'\u2584' || cell.character == U'\u2588')
                    lower = cell.fore;
                pixels[2 * row][column] = upper;
                pixels[2 * row + 1][column] = lower;
            }
        }
        return pixels;
    }

    // What a pixel painted in a colour shows: the default text colour or background for the
    // defaults, else the colour its index names.
    QRgb Painted(CellColor colour) const {
        if (colour == DefaultColor)
            return Rgb(defaults_.fore);
        if (colour == ShownDefaultBackground)
            return Rgb(defaults_.back);
        return Rgb(ColorValueOf(colour, options_.rules));
    }

private:
    static QRgb Rgb(ColorValue value) {
        return qRgb(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                    static_cast<int>(value >> 16 & 0xFF));
    }

    DefaultColours defaults_;
    RenderOptions options_;
    PreviewRenderer renderer_;
};

} // namespace

// Every half-block operation, with either button's colour (the defaults included), under both
// rules and each choice of default colours, leaves text that a channel shows as the pixels drawn:
// the painted ones in their colour and every other as it was.
TEST(HalfBlockTest, AChannelShowsThePixelsDrawn) {
    const DefaultColours choices[] = {BlackOnWhite, WhiteOnBlack, LightGreyOnBlack};
    std::mt19937 random(32);
    for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
        std::vector<CellColor> colours = {IndexedColor(4), IndexedColor(2), IndexedColor(0),
                                          IndexedColor(1)};
        if (rules == PreviewRules::Modern) {
            colours.insert(colours.end(), {DefaultColor, ShownDefaultBackground, IndexedColor(52),
                                           IndexedColor(88), HexColor(MakeColor(1, 2, 3))});
        }
        for (const DefaultColours defaults : choices) {
            ChannelPixels channel(rules, defaults);
            // From empty lines, and from a drawing of half blocks in colours and defaults.
            std::vector<const char*> starts = {"\r\n",
                                               "^C4,2\u2580^C6,3\u2584 ^C5\u2588x\r\n^C7,7 "};
            if (rules == PreviewRules::Modern)
                starts.push_back("^C99,3\u2584^C52\u2580^O\u2584^V\u2580\r\n^C88\u2588");
            for (const char* start : starts) {
                DrawFixture doc(CaretCodes(start), TextEncoding::Utf8, rules);
                doc.canvas.SetWidth(Columns);
                std::vector<std::vector<QRgb>> expected = channel.Read(doc);
                for (int step = 0; step < 40; ++step) {
                    const CellColor colour = colours[random() % colours.size()];
                    const CanvasPoint from{static_cast<int>(random() % (2 * Rows)),
                                           static_cast<int>(random() % Columns)};
                    const CanvasPoint to{static_cast<int>(random() % (2 * Rows)),
                                         static_cast<int>(random() % Columns)};
                    const int operation = static_cast<int>(random() % 4);
                    const auto paint = [&](CanvasPoint pixel) {
                        expected[static_cast<std::size_t>(pixel.row)]
                                [static_cast<std::size_t>(pixel.column)] = channel.Painted(colour);
                    };
                    Refusal refusal = Refusal::None;
                    if (operation == 0) {
                        refusal = PutPixel(doc.canvas, from, colour);
                        paint(from);
                    } else if (operation == 1) {
                        refusal = DrawPixelLine(doc.canvas, from, to, colour);
                        ForEachLinePoint(from, to, paint);
                    } else {
                        const bool filled = operation == 2;
                        refusal = DrawPixelRectangle(doc.canvas, SpanOf(from, to), colour, filled);
                        ForEachRectanglePoint(SpanOf(from, to), filled, paint);
                    }
                    ASSERT_EQ(refusal, Refusal::None);
                    ASSERT_EQ(channel.Read(doc), expected)
                        << "step " << step << " operation " << operation << " colour " << colour
                        << " defaults " << defaults.fore << "," << defaults.back << " text "
                        << doc.control.Text().Text();
                }
            }
        }
    }
}

// Under today's rules the upper half painted on the default background is the text colour over
// the default background, never the default text colour as a lower half.
TEST(HalfBlockTest, AHalfOnTheDefaultBackgroundKeepsTheBackground) {
    DrawFixture doc("", TextEncoding::Utf8, PreviewRules::Modern);
    doc.canvas.SetWidth(2);
    ASSERT_EQ(PutPixel(doc.canvas, {0, 0}, IndexedColor(4)), Refusal::None);
    EXPECT_EQ(doc.Line(0), CaretCodes("^C4\u2580"));
    ASSERT_EQ(PutPixel(doc.canvas, {1, 1}, IndexedColor(4)), Refusal::None);
    EXPECT_EQ(doc.Line(0), CaretCodes("^C4\u2580\u2584"));
}
