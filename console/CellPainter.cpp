#include "console/CellPainter.h"

#include "platform/Cp1252.h"

#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>
#include <cmath>

GlyphTable GlyphsOf(const QRawFont& font) {
    GlyphTable glyphs{};
    if (!font.isValid())
        return glyphs;
    QChar characters[256];
    for (int b = 0; b < 256; ++b)
        characters[b] = cp1252::toChar(static_cast<unsigned char>(b));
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
    const TextMetrics m = font.Metrics();
    face->slantShift =
        m.ascent > 0
            ? static_cast<int>(std::lround(static_cast<double>(m.descent) * m.overhang / m.ascent))
            : 0;
    faces_[handle] = std::move(face);
    return *faces_[handle];
}

void DrawCells(QPainter& painter, const TFace& face, QPointF baselineStart, const char* chars,
               int count, int cellWidth, bool underline) {
    const QRawFont& font = face.raw;
    const GlyphTable& glyphs = face.glyphs;
    if (count <= 0 || !font.isValid())
        return;
    QVarLengthArray<quint32, 256> indexes(count);
    QVarLengthArray<QPointF, 256> positions(count);
    for (int i = 0; i < count; ++i) {
        indexes[i] = glyphs[static_cast<unsigned char>(chars[i])];
        positions[i] = QPointF(static_cast<qreal>(i) * cellWidth, 0);
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setRawData(indexes.data(), positions.data(), count);
    painter.drawGlyphRun(baselineStart, run);

    if (underline) {
        const qreal y = baselineStart.y() + std::max<qreal>(1.0, font.underlinePosition());
        const qreal thickness = std::max<qreal>(1.0, font.lineThickness());
        painter.fillRect(
            QRectF(baselineStart.x(), y, static_cast<qreal>(count) * cellWidth, thickness),
            painter.pen().color());
    }
}
