#pragma once

#include "console/FixedFont.h"

#include <QPointF>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>

class QPainter;

// The glyph of every cp1252 byte in a face, looked up once per face.
using GlyphTable = std::array<quint32, 256>;
GlyphTable GlyphsOf(const QRawFont& font);

// What painting needs of one typeface.
struct TFace {
    QRawFont raw;
    GlyphTable glyphs{};
    // How far left of its cell the text is drawn, for faces that lean out of their cells.
    int slantShift = 0;
};

// The faces of the typefaces a console has drawn with, made when first needed. A typeface
// handle always names the same description, so a face never goes stale.
class TFaceCache {
public:
    const TFace& For(const TFixedFont& font) {
        const auto handle = static_cast<std::size_t>(font.Handle());
        if (handle < faces_.size() && faces_[handle])
            return *faces_[handle];
        return Make(font);
    }

private:
    const TFace& Make(const TFixedFont& font);

    std::vector<std::unique_ptr<TFace>> faces_;
};

// Draws a run of cp1252 bytes with one glyph per cell, every advance exactly one cell wide, so
// that text in any face or style sits on the grid.
void DrawCells(QPainter& painter, const TFace& face, QPointF baselineStart, const char* chars,
               int count, int cellWidth, bool underline);
