#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// What the editor draws in a cell where a face has no glyph of its own. Each formatting code is a
// small labelled badge in its own colour (B bold, K colour, U underline), since a face would show
// all three as the same empty box; under the Modern rules the newer codes get badges of their own
// (H hex colour, O reset, M monospace, R reverse, I italic, S strike-through). The other control
// characters, byte 127, the C1 controls and the soft hyphen, which text engines hide, are marks.
// Each stays in its one cell, in either encoding.
namespace codemarks {

// The longest colour code: a hex colour with its background.
inline constexpr int LongestCode = 14;

// Whether the face draws the character itself.
bool HasGlyph(char32_t character);

struct Style {
    QFont text;
    QFont badge;
    // Whether the newer codes get badges of their own.
    bool modern;
};

// Draws the badge or the mark of a character without a glyph into its cell; false, drawing
// nothing, for a character with a glyph.
bool Paint(QPainter& painter, const QRectF& cell, char32_t character, const QColor& pen,
           const Style& style);

// The band that the digits and commas of a colour code lie on: a tint of the code's badge colour,
// with a line of it along their foot.
void PaintBand(QPainter& painter, char code, const QRectF& band);

} // namespace codemarks
