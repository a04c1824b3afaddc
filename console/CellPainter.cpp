#include "console/CellPainter.h"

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

} // namespace

GlyphTable GlyphsOf(const QRawFont& font) {
    GlyphTable glyphs{};
    if (!font.isValid())
        return glyphs;
    QChar characters[256];
    for (int b = 0; b < 256; ++b)
        characters[b] = cp1252::ToChar(static_cast<unsigned char>(b));
    int count = 256;
    font.glyphIndexesForChars(characters, 256, glyphs.data(), &count);
    return glyphs;
}

const TFace& TFaceCache::Make(const TFixedFont& font) {
    const auto handle = static_cast<std::size_t>(font.Handle());
    if (handle >= faces_.size())
        faces_.resize(handle + 1);
    auto face = std::make_unique<TFace>();
    face->raw = QRawFont::fromFont(font.ToQFont());
    face->glyphs = GlyphsOf(face->raw);
    if (face->raw.isValid()) {
        for (std::size_t b = 0; b < face->ink.size(); ++b) {
            const QRectF box = face->raw.boundingRect(face->glyphs[b]);
            if (box.isEmpty())
                continue;
            face->ink[b] = {static_cast<std::int16_t>(std::floor(box.left())),
                            static_cast<std::int16_t>(std::floor(box.top())),
                            static_cast<std::int16_t>(std::ceil(box.right())),
                            static_cast<std::int16_t>(std::ceil(box.bottom()))};
        }
    }
    face->strikeOutPos = QFontMetricsF(font.ToQFont()).strikeOutPos();
    const TextMetrics m = font.Metrics();
    face->slantShift =
        m.ascent > 0
            ? static_cast<int>(std::lround(static_cast<double>(m.descent) * m.overhang / m.ascent))
            : 0;
    faces_[handle] = std::move(face);
    return *faces_[handle];
}

bool TFace::StaysInCells(const char* chars, int count, const TCellGeometry& cell,
                         bool underline) const {
    const int top = -cell.baseline;
    const int bottom = cell.height - cell.baseline;
    if (underline && (slantShift != 0 || UnderlineBottom(raw) > bottom))
        return false;
    for (int i = 0; i < count; ++i) {
        const TInk& g = ink[static_cast<unsigned char>(chars[i])];
        if (g.left - slantShift < 0 || g.right - slantShift > cell.width || g.top < top ||
            g.bottom > bottom)
            return false;
    }
    return true;
}

void TGlyphBatch::Start(const TFace& face, ColorValue color, bool underline, bool strikeOut) {
    face_ = &face;
    color_ = color;
    underline_ = underline;
    strikeOut_ = strikeOut;
    glyphs_.clear();
    positions_.clear();
    underlines_.clear();
}

void TGlyphBatch::Add(QPointF baselineStart, const char* chars, int count, int cellWidth) {
    if (count <= 0 || !face_->raw.isValid())
        return;
    for (int i = 0; i < count; ++i) {
        glyphs_.push_back(face_->glyphs[static_cast<unsigned char>(chars[i])]);
        positions_.emplace_back(baselineStart.x() + static_cast<qreal>(i) * cellWidth,
                                baselineStart.y());
    }
    if (underline_) {
        underlines_.emplace_back(baselineStart.x(), baselineStart.y() + UnderlineTop(face_->raw),
                                 static_cast<qreal>(count) * cellWidth,
                                 UnderlineThickness(face_->raw));
    }
    if (strikeOut_) {
        const qreal thickness = UnderlineThickness(face_->raw);
        underlines_.emplace_back(baselineStart.x(),
                                 baselineStart.y() - face_->strikeOutPos - thickness / 2,
                                 static_cast<qreal>(count) * cellWidth, thickness);
    }
}

void TGlyphBatch::Draw(QPainter& painter) const {
    if (glyphs_.empty())
        return;
    const QColor color = ToQColor(color_);
    painter.setPen(color);
    QGlyphRun run;
    run.setRawFont(face_->raw);
    run.setRawData(glyphs_.data(), positions_.data(), static_cast<int>(glyphs_.size()));
    painter.drawGlyphRun(QPointF(0, 0), run);
    for (const QRectF& line : underlines_)
        painter.fillRect(line, color);
}
