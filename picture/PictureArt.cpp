/*
 * Turns a picture into lines of coded text. ArtOfPicture checks the options, builds the palette
 * once and hands both to ArtOfWidth, which samples the picture to a pixel grid, chooses a palette
 * index for each pixel, groups the pixels into cells and encodes the rows. When the lines must fit
 * a room, that whole chain runs again for one width after another until the longest line is short
 * enough.
 */
#include "picture/PictureArt.h"

#include "cells/CellEncoder.h"
#include "cells/NearestColour.h"
#include "picture/ColourChoice.h"
#include "picture/PictureCells.h"
#include "picture/PixelGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// No colours chosen means the first sixteen, so the palette is not empty.
NearestColour PaletteOf(const PictureOptions& options) {
    if (options.colours.empty())
        return NearestColour(16);
    return NearestColour(options.colours);
}

// Pixels a cell holds across and down.
int PixelsAcross(CellForm form) {
    return form == CellForm::QuarterBlocks ? 2 : 1;
}
int PixelsDown(CellForm form) {
    return form == CellForm::Whole ? 1 : 2;
}

// Art of exactly this many columns. Progress counts rows of pixels chosen.
PictureArt ArtOfWidth(const QImage& picture, int columns, const PictureOptions& options,
                      const NearestColour& palette, WorkProgress* progress) {
    // The grid is a whole number of cells each way: 80 columns and 30 rows of quarter blocks
    // sample 160 by 60 pixels, half blocks 80 by 60.
    const int rows = ArtRows(picture.size(), columns, options);
    const int width = columns * PixelsAcross(options.form);
    const int height = rows * PixelsDown(options.form);
    const PixelGrid grid = SamplePicture(picture, width, height, options);
    const std::vector<int> indexes =
        ChooseColours(grid, palette, options.dithering,
                      options.form == CellForm::QuarterBlocks ? 2 : 1, progress);
    PictureArt art;
    art.columns = columns;
    art.cells =
        CellsOfPixels(indexes, width, height, options.form, options.encoding, options.rules);
    CellEncoder encoder(options.rules);
    art.lines.resize(art.cells.size());
    for (std::size_t row = 0; row < art.cells.size(); ++row)
        encoder.Encode(art.cells[row], art.lines[row]);
    return art;
}

} // namespace

// The first problem found is the one told; an empty string lets the work go on.
std::string OptionsProblem(const PictureOptions& options) {
    if (options.columns < 1)
        return "the art needs at least one column";
    if (options.form != CellForm::Whole && options.encoding != TextEncoding::Utf8)
        return "half and quarter blocks are not in Windows-1252: only whole cells are";
    for (const int index : options.colours) {
        if (index < 0 || index >= 99)
            return "colour " + std::to_string(index) + " is not in the palette (0 to 98)";
        if (index >= 16 && options.rules == PreviewRules::Classic)
            return "colour " + std::to_string(index) +
                   " is beyond the sixteen that the Classic rules name";
    }
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(options.cellAspect > 0.05 && options.cellAspect < 20))
        return "a cell's proportions must be between 1:20 and 20:1";
    return {};
}

// The break goes before every line but the first, so the text does not end in one.
std::string PictureArt::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text.append(i > 0 ? "\r\n" : "").append(lines[i]);
    return text;
}

int PictureArt::LongestLine() const {
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    return static_cast<int>(longest);
}

int ArtRows(QSize picture, int columns, const PictureOptions& options) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return 1;
    // A cell taller than wide needs fewer rows: 80 columns of a 400 by 300 picture with cells 8 by
    // 15 give 80 * 300 / 400 * 0.533, so 32 rows.
    const double rows =
        static_cast<double>(columns) * picture.height() / picture.width() * options.cellAspect;
    return std::max(1, static_cast<int>(std::lround(rows)));
}

PictureArt ArtOfPicture(const QImage& picture, const PictureOptions& options,
                        WorkProgress* progress) {
    PictureArt none;
    none.problem = OptionsProblem(options);
    if (!none.problem.empty())
        return none;
    const NearestColour palette = PaletteOf(options);
    if (!options.fitToRoom)
        return ArtOfWidth(picture, options.columns, options, palette, progress);
    // Lines do not always grow with the width, so every width is tried from the widest down.
    for (int columns = options.columns; columns >= 1; --columns) {
        // Here progress counts widths tried, and a stop is noticed between two of them.
        StepOf(progress, options.columns - columns, options.columns);
        // Progress is withheld from the inner work, whose rows would otherwise overwrite the count
        // of widths.
        PictureArt art = ArtOfWidth(picture, columns, options, palette, nullptr);
        if (art.LongestLine() <= options.room)
            return art;
    }
    none.problem = "not even one column fits in the " + std::to_string(options.room) +
                   " bytes a line may have";
    return none;
}
