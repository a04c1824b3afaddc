#pragma once

#include "console/FixedFont.h"

#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

// The glyph of every character up to U+00FF in a face, looked up once per face.
using GlyphTable = std::array<quint32, 256>;
GlyphTable GlyphsOf(const QRawFont& font);

// Where a glyph's pixels lie, in whole pixels from its origin on the baseline; right and bottom
// are exclusive, and y grows downwards.
struct GlyphInk {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// The size of the cells text is drawn in.
struct CellGeometry {
    int width = 0;
    int height = 0;
    int baseline = 0;
};

// A glyph and the face it comes from: the typeface's own, or a fallback that has the character.
struct Glyph {
    const QRawFont* raw = nullptr;
    quint32 index = 0;
    GlyphInk ink;
};

// What painting needs of one typeface.
struct FontFace {
    QRawFont raw;
    GlyphTable glyphs{};
    std::array<GlyphInk, 256> ink{};
    // How far left of its cell the text is drawn, for faces that lean out of their cells.
    int slantShift = 0;
    // Where a box-drawing line of the face starts and ends, in the face's units from the origin:
    // the lines are stretched from there to the cell's edges, so that boxes close.
    QRectF boxSpan;
    // The strike-through line, from the baseline up.
    qreal strikeOutPos = 0;

    // True when the glyphs of these characters, and an underline under them, stay inside their
    // own cells (a wide character's two): clipping them to their cells would change no pixel.
    bool StaysInCells(const char32_t* chars, int count, const CellGeometry& cell,
                      bool underline) const;
    // The same for Windows-1252 bytes.
    bool StaysInCells(const char* chars, int count, const CellGeometry& cell, bool underline) const;
    // Characters beyond U+00FF, looked up when first drawn; in a fallback face when this one
    // lacks them.
    const Glyph& GlyphFor(char32_t c) const;

    std::vector<QRawFont> fallbacks;
    mutable std::unordered_map<char32_t, Glyph> more;
};

// The faces of the typefaces a console has drawn with, made when first needed. A typeface
// handle always names the same description, so a face never goes stale.
class FontFaceCache {
public:
    const FontFace& For(const TFixedFont& font) {
        const auto handle = static_cast<std::size_t>(font.Handle());
        if (handle < faces_.size() && faces_[handle])
            return *faces_[handle];
        return Make(font);
    }

private:
    const FontFace& Make(const TFixedFont& font);

    std::vector<std::unique_ptr<FontFace>> faces_;
};

// Glyphs of one face in one colour, gathered from runs of cells and drawn in one call; the call
// costs far more than a glyph, so a paint draws a batch per colour, not per run. Each glyph sits
// one cell from the one before, every advance exactly one cell wide, so that text in any face or
// style sits on the grid.
class GlyphBatch {
public:
    void Start(const FontFace& face, ColorValue color, bool underline, bool strikeOut = false);
    bool Holds(const FontFace& face, ColorValue color, bool underline,
               bool strikeOut = false) const {
        return face_ == &face && color_ == color && underline_ == underline &&
               strikeOut_ == strikeOut;
    }
    void Add(QPointF baselineStart, const char32_t* chars, int count, const CellGeometry& cell);
    // Draws the glyphs, then their underlines and strike-through lines, in the batch's colour.
    void Draw(QPainter& painter) const;

private:
    const FontFace* face_ = nullptr;
    ColorValue color_ = 0;
    bool underline_ = false;
    bool strikeOut_ = false;
    std::vector<quint32> glyphs_;
    std::vector<QPointF> positions_;
    std::vector<QRectF> underlines_;
    // Glyphs from fallback faces, block elements as shapes, and box lines stretched to their cells.
    struct Borrowed {
        const QRawFont* raw;
        quint32 glyph;
        QPointF position;
    };
    std::vector<Borrowed> borrowed_;
    std::vector<std::pair<QRectF, char32_t>> blocks_;
    QPainterPath boxLines_;
};

// The batches of one paint, one for each face, colour and line style met in it. They are kept
// from paint to paint, so that their storage is taken again.
class GlyphBatches {
public:
    // A new paint: no batch in use.
    void Clear() { inUse_ = 0; }
    // The batch in use for this face, colour and lines, or a new one after those in use.
    GlyphBatch& For(const FontFace& face, ColorValue color, bool underline, bool strikeOut);
    void Draw(QPainter& painter) const;

private:
    std::vector<GlyphBatch> batches_;
    std::size_t inUse_ = 0;
};
