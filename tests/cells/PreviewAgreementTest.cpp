/*
 * Holds the cell decoder against the preview renderer on random lines of codes and text. Each line
 * goes both ways, through DecodeCells and through a document that is rendered to a grid, and the
 * two rows are then compared cell by cell. Colours are first brought to the renderer's QRgb form,
 * since a cell may hold a default marker instead of a real colour.
 */
#include "cells/CellDecoder.h"
#include "export/PreviewRenderer.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The preview's default colours are black on white.
QRgb Shown(CellColor color, PreviewRules rules) {
    // The two default markers must be resolved before ColorValueOf. Reversed text in default
    // colours, for one, has ShownDefaultBackground as its text colour and so shows white.
    const ColorValue value = color == DefaultColor             ? Black
                             : color == ShownDefaultBackground ? White
                                                               : ColorValueOf(color, rules);
    // A ColorValue keeps red in its lowest byte and blue in the third, so 0x0000FF becomes
    // qRgb(255, 0, 0).
    return qRgb(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF));
}

// Compares the colours as shown, not the cell's fore and back, because reverse leaves those as the
// codes set them.
bool SameAsPreview(const Cell& cell, const ExportCell& shown, PreviewRules rules) {
    return cell.character == shown.character && Shown(TextColorOf(cell), rules) == shown.fore &&
           Shown(BackgroundOf(cell), rules) == shown.back &&
           cell.Has(cellstyle::Bold) == shown.bold &&
           cell.Has(cellstyle::Underline) == shown.underline &&
           cell.Has(cellstyle::Italic) == shown.italic &&
           cell.Has(cellstyle::StrikeThrough) == shown.strike;
}

} // namespace

// The cells are what the preview shows, character for character, under both rules and in both
// encodings: one reading of the codes.
TEST(CellsDecoder, AgreesWithThePreview) {
    // Pieces are meant to run together: "^C4," followed by "5" turns the digit into a background.
    static const char* const Pieces[] = {"^C",   "^C4",     "^C12", "^C4,",     "^C4,1",  "^C04,01",
                                         "^C99", "^C55,77", "^B",   "^_",       "^O",     "^V",
                                         "^]",   "^^",      "^D",   "^Dff0000", "0",      "5",
                                         ",",    ",5",      " ",    "x",        "\u2588", "\u00E9"};
    PreviewRenderer renderer;
    const Identity identity = SampleIdentity();
    // The fixed seed makes a failure repeat, and one generator across the loops gives each
    // combination its own lines.
    std::mt19937 random(7);
    for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
        for (const TextEncoding encoding : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
            RenderOptions options;
            options.rules = rules;
            options.bare = true;
            for (int i = 0; i < 300; ++i) {
                std::string line = "a";
                for (std::size_t n = random() % 16; n > 0; --n)
                    line += CaretCodes(Pieces[random() % std::size(Pieces)]);
                StringDocument document(line);
                // Both sides need the same encoding: U+2588 is one cell in UTF-8 but three in
                // Windows-1252.
                document.SetEncoding(encoding);
                // Control characters are text to the classic codes, and the console acts on them
                // instead of showing them: they take no place in its grid.
                std::vector<Cell> cells = DecodeCells(line, rules, encoding);
                std::erase_if(cells, [](const Cell& cell) { return cell.character < 0x20; });
                const ExportGrid grid = renderer.Render(document, identity, options);
                ASSERT_EQ(grid.rows.size(), 1u) << line;
                const std::vector<ExportCell>& row = grid.rows[0];
                // Equal lengths must be settled first, as the loop indexes both rows with c.
                ASSERT_EQ(cells.size(), row.size()) << line;
                for (std::size_t c = 0; c < cells.size(); ++c)
                    ASSERT_TRUE(SameAsPreview(cells[c], row[c], rules)) << line << " cell " << c;
            }
        }
    }
}
