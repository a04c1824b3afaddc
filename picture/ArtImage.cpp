/*
 * Paints art in memory: the whole image gets the starting background, then a cell at a time its
 * background goes down and the block shape over it.
 */
#include "picture/ArtImage.h"

#include "console/BlockGlyphs.h"

#include <QPainter>

namespace {

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(ColorValue value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace

QImage ArtImage(const std::vector<std::vector<Cell>>& rows, int columns, QSize cell,
                PreviewRules rules, const DefaultColours& defaults) {
    // Under the Classic rules the caller's defaults are ignored.
    const DefaultColours start = rules == PreviewRules::Classic ? BlackOnWhite : defaults;
    const auto colourOf = [&](CellColor colour, ColorValue byDefault) {
        return ToQColor(colour == DefaultColor ? byDefault : ColorValueOf(colour, rules));
    };
    // At least one cell each way, so that empty art gives a blank cell and not a null image.
    QImage image(std::max(columns, 1) * cell.width(),
                 std::max<int>(static_cast<int>(rows.size()), 1) * cell.height(),
                 QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, and short rows leave some unpainted below.
    image.fill(ToQColor(start.back));
    QPainter painter(&image);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const Cell& shown = rows[y][x];
            const QRectF place(static_cast<qreal>(x) * cell.width(),
                               static_cast<qreal>(y) * cell.height(), cell.width(), cell.height());
            painter.fillRect(place, colourOf(shown.back, start.back));
            DrawBlockElement(painter, place, shown.character, colourOf(shown.fore, start.fore));
        }
    }
    return image;
}
