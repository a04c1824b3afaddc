/*
 * Turns runs of characters into glyphs and shapes on a grid of cells and paints them in batches.
 * FontFaceCache builds a FontFace once per typeface handle; GlyphBatches finds the batch for a
 * face, colour and line style, and GlyphBatch::Add sorts characters into plain glyphs, borrowed
 * glyphs, blocks and box lines. A paint calls Clear, then For and Add for its runs, then Draw.
 * Batches keep pointers into their face, so the face must outlive the drawing.
 */
#include "console/CellPainter.h"

#include "console/BlockGlyphs.h"
#include "console/Screen.h"
#include "platform/ColorRef.h"
#include "platform/Cp1252.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <cmath>

namespace {

// The underline, from the baseline down.
qreal UnderlineTop(const QRawFont& font) {
    return std::max<qreal>(1.0, font.underlinePosition());
}
qreal UnderlineThickness(const QRawFont& font) {
    return std::max<qreal>(1.0, font.lineThickness());
}
int UnderlineBottom(const QRawFont& font) {
    return static_cast<int>(std::ceil(UnderlineTop(font) + UnderlineThickness(font)));
}

// Rounds outwards to take in partly covered pixels: a box from -0.3 to 7.2 becomes -1 to 8. A
// blank glyph gives all zeros.
GlyphInk InkOf(const QRawFont& font, quint32 glyph) {
    const QRectF box = font.boundingRect(glyph);
    if (box.isEmpty())
        return {};
    return {static_cast<std::int16_t>(std::floor(box.left())),
            static_cast<std::int16_t>(std::floor(box.top())),
            static_cast<std::int16_t>(std::ceil(box.right())),
            static_cast<std::int16_t>(std::ceil(box.bottom()))};
}

// Returns 0 when the face is invalid or lacks the character. Above U+FFFF the character goes in as
// a surrogate pair and comes back as one glyph, in the first entry.
quint32 GlyphIn(const QRawFont& font, char32_t c) {
    if (!font.isValid())
        return 0;
    QChar units[2];
    int length = 1;
    if (c < 0x10000) {
        units[0] = QChar(static_cast<char16_t>(c));
    } else {
        units[0] = QChar(QChar::highSurrogate(c));
        units[1] = QChar(QChar::lowSurrogate(c));
        length = 2;
    }
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    font.glyphIndexesForChars(units, length, glyphs, &count);
    return glyphs[0];
}

bool IsBoxLine(char32_t c) {
    return c >= 0x2500 && c <= 0x257F;
}

// Faces that hold what a fixed-pitch face often lacks: symbols, East Asian text, emoji.
const char* const FallbackFamilies[] = {"DejaVu Sans", "WenQuanYi Micro Hei", "Droid Sans Fallback",
                                        "Noto Sans CJK SC", "Noto Color Emoji"};

} // namespace

GlyphTable GlyphsOf(const QRawFont& font) {
    GlyphTable glyphs{};
    if (!font.isValid())
        return glyphs;
    QChar characters[256];
    for (int c = 0; c < 256; ++c)
        characters[c] = QChar(static_cast<char16_t>(c));
    int count = 256;
    font.glyphIndexesForChars(characters, 256, glyphs.data(), &count);
    return glyphs;
}

const FontFace& FontFaceCache::Make(const TFixedFont& font) {
    const auto handle = static_cast<std::size_t>(font.Handle());
    // Handles index the vector, with null for those not made yet. Growing it moves only the
    // pointers, so references to faces stay good.
    if (handle >= faces_.size())
        faces_.resize(handle + 1);
    auto face = std::make_unique<FontFace>();
    const QFont qfont = font.ToQFont();
    face->raw = QRawFont::fromFont(qfont);
    face->glyphs = GlyphsOf(face->raw);
    if (face->raw.isValid()) {
        for (std::size_t c = 0; c < face->ink.size(); ++c)
            face->ink[c] = InkOf(face->raw, face->glyphs[c]);
        const quint32 vertical = GlyphIn(face->raw, 0x2502);
        const quint32 horizontal = GlyphIn(face->raw, 0x2500);
        // The vertical line gives the top and bottom, the horizontal one the left and right.
        // Without both, boxSpan stays empty and Add draws the face's box lines as ordinary glyphs.
        if (vertical != 0 && horizontal != 0) {
            // The outlines, not the hinted pixel boxes, which reach a pixel past the lines.
            const QRectF v = face->raw.pathForGlyph(vertical).boundingRect();
            const QRectF h = face->raw.pathForGlyph(horizontal).boundingRect();
            face->boxSpan = QRectF(QPointF(h.left(), v.top()), QPointF(h.right(), v.bottom()));
        }
    }
    for (const char* family : FallbackFamilies) {
        QFont fallback = qfont;
        fallback.setFamily(QString::fromLatin1(family));
        QRawFont raw = QRawFont::fromFont(fallback);
        // Qt puts another family in place of one that is not installed; the name check drops such
        // a substitute.
        if (raw.isValid() && raw.familyName() == fallback.family())
            face->fallbacks.push_back(raw);
    }
    face->strikeOutPos = QFontMetricsF(qfont).strikeOutPos();
    const TextMetrics m = font.Metrics();
    // The overhang scaled from ascent to descent: descent 4, overhang 6 and ascent 12 give a shift
    // of 2.
    face->slantShift =
        m.ascent > 0
            ? static_cast<int>(std::lround(static_cast<double>(m.descent) * m.overhang / m.ascent))
            : 0;
    faces_[handle] = std::move(face);
    return *faces_[handle];
}

// Keeps its answers in more, misses included, so the fallbacks are searched once per character.
// References into the map survive later insertions, but each Glyph points at raw or into
// fallbacks, so the face must not move nor fallbacks change afterwards. It writes although const:
// calls on one face must not overlap in different threads.
const Glyph& FontFace::GlyphFor(char32_t c) const {
    const auto found = more.find(c);
    if (found != more.end())
        return found->second;
    Glyph glyph;
    if (const quint32 own = GlyphIn(raw, c); own != 0) {
        glyph = {&raw, own, InkOf(raw, own)};
    } else {
        for (const QRawFont& fallback : fallbacks) {
            if (const quint32 index = GlyphIn(fallback, c); index != 0) {
                glyph = {&fallback, index, InkOf(fallback, index)};
                break;
            }
        }
    }
    if (glyph.raw == nullptr) {
        // Nothing has it: the face's own sign for a missing glyph.
        glyph = {&raw, 0, InkOf(raw, 0)};
    }
    return more.emplace(c, glyph).first->second;
}

bool FontFace::StaysInCells(const char32_t* chars, int count, const CellGeometry& cell,
                            bool underline) const {
    // Ink counts from the baseline with y downwards: a height of 16 with baseline 12 leaves -12 to
    // 4.
    const int top = -cell.baseline;
    const int bottom = cell.height - cell.baseline;
    // Add starts the underline where the text starts, which a slanted face sets off from the
    // cell's edge.
    if (underline && (slantShift != 0 || UnderlineBottom(raw) > bottom))
        return false;
    for (int i = 0; i < count; ++i) {
        const char32_t c = chars[i];
        if (c == Screen::WideTail || IsBlockElement(c) || IsBoxLine(c))
            continue;
        const GlyphInk& g = c < 256 ? ink[c] : GlyphFor(c).ink;
        // A tail is seen only inside the run: with cells 8 wide, a wide character may reach 16,
        // but only 8 when it comes last.
        const int width =
            i + 1 < count && chars[i + 1] == Screen::WideTail ? 2 * cell.width : cell.width;
        if (g.left - slantShift < 0 || g.right - slantShift > width || g.top < top ||
            g.bottom > bottom)
            return false;
    }
    return true;
}

bool FontFace::StaysInCells(const char* chars, int count, const CellGeometry& cell,
                            bool underline) const {
    // Bytes cannot index the ink table directly: 0x80, for one, is the euro sign, U+20AC, which
    // goes through GlyphFor.
    std::vector<char32_t> characters(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        characters[static_cast<std::size_t>(i)] =
            cp1252::ToChar(static_cast<unsigned char>(chars[i])).unicode();
    return StaysInCells(characters.data(), count, cell, underline);
}

void GlyphBatch::Start(const FontFace& face, ColorValue color, bool underline, bool strikeOut) {
    face_ = &face;
    color_ = color;
    underline_ = underline;
    strikeOut_ = strikeOut;
    glyphs_.clear();
    positions_.clear();
    underlines_.clear();
    borrowed_.clear();
    blocks_.clear();
    boxLines_.clear();
}

void GlyphBatch::Add(QPointF baselineStart, const char32_t* chars, int count,
                     const CellGeometry& cell) {
    if (count <= 0 || !face_->raw.isValid())
        return;
    const int cellWidth = cell.width;
    for (int i = 0; i < count; ++i) {
        const char32_t c = chars[i];
        // Positions count by index, tails included. The x already lies slantShift left of the
        // cell, which box below adds back.
        const QPointF at(baselineStart.x() + static_cast<qreal>(i) * cellWidth, baselineStart.y());
        if (c < 256) {
            glyphs_.push_back(face_->glyphs[c]);
            positions_.push_back(at);
            continue;
        }
        if (c == Screen::WideTail)
            continue;
        // The slant shift only moves glyphs; shapes sit on the grid itself.
        const QRectF box(at.x() + face_->slantShift, at.y() - cell.baseline, cellWidth,
                         cell.height);
        if (IsBlockElement(c)) {
            blocks_.emplace_back(box, c);
            continue;
        }
        const Glyph& glyph = face_->GlyphFor(c);
        const QRectF& span = face_->boxSpan;
        if (IsBoxLine(c) && glyph.raw == &face_->raw && !span.isEmpty()) {
            // The steps apply last to first: the span is moved to 0, scaled, then moved to the
            // cell. With a span from -1 to 9 and a cell 8 wide, x = 9 becomes 10, then 8, the
            // cell's right edge.
            QTransform stretch;
            stretch.translate(box.left(), box.top());
            stretch.scale(box.width() / span.width(), box.height() / span.height());
            stretch.translate(-span.left(), -span.top());
            boxLines_.addPath(stretch.map(face_->raw.pathForGlyph(glyph.index)));
        } else if (glyph.raw == &face_->raw) {
            glyphs_.push_back(glyph.index);
            positions_.push_back(at);
        } else {
            borrowed_.push_back({glyph.raw, glyph.index, at});
        }
    }
    if (underline_) {
        underlines_.emplace_back(baselineStart.x(), baselineStart.y() + UnderlineTop(face_->raw),
                                 static_cast<qreal>(count) * cellWidth,
                                 UnderlineThickness(face_->raw));
    }
    if (strikeOut_) {
        // Half the thickness goes above the strike position: at 5 with thickness 2, the line runs
        // from 6 to 4 above the baseline.
        const qreal thickness = UnderlineThickness(face_->raw);
        underlines_.emplace_back(baselineStart.x(),
                                 baselineStart.y() - face_->strikeOutPos - thickness / 2,
                                 static_cast<qreal>(count) * cellWidth, thickness);
    }
}

void GlyphBatch::Draw(QPainter& painter) const {
    const QColor color = ToQColor(color_);
    painter.setPen(color);
    if (!glyphs_.empty()) {
        QGlyphRun run;
        run.setRawFont(face_->raw);
        // The run refers to these arrays without copying them, so they must stay unchanged until
        // it is drawn. Positions are already absolute, hence the zero origin.
        run.setRawData(glyphs_.data(), positions_.data(), static_cast<int>(glyphs_.size()));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const Borrowed& glyph : borrowed_) {
        QGlyphRun run;
        run.setRawFont(*glyph.raw);
        run.setRawData(&glyph.glyph, &glyph.position, 1);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const auto& [box, c] : blocks_)
        DrawBlockElement(painter, box, c, color);
    if (!boxLines_.isEmpty())
        painter.fillPath(boxLines_, color);
    for (const QRectF& line : underlines_)
        painter.fillRect(line, color);
}

// The reference holds only until the next call, as emplace_back may move the batches, so Add to it
// first.
GlyphBatch& GlyphBatches::For(const FontFace& face, ColorValue color, bool underline,
                              bool strikeOut) {
    for (std::size_t i = 0; i < inUse_; ++i) {
        if (batches_[i].Holds(face, color, underline, strikeOut))
            return batches_[i];
    }
    // Batches past inUse_ are left from earlier paints and may still hold glyphs; Start empties
    // one before it is used again.
    if (inUse_ == batches_.size())
        batches_.emplace_back();
    GlyphBatch& fresh = batches_[inUse_++];
    fresh.Start(face, color, underline, strikeOut);
    return fresh;
}

void GlyphBatches::Draw(QPainter& painter) const {
    for (std::size_t i = 0; i < inUse_; ++i)
        batches_[i].Draw(painter);
}
