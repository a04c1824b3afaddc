#include "console/CellPainter.h"

#include "platform/Cp1252.h"

#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>
#include <array>

namespace {

// Glyph lookups need UTF-16; the table saves converting the same 224 bytes again and again.
const std::array<char16_t, 256>& UnicodeOfByte() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] =
                cp1252::toChar(static_cast<unsigned char>(b)).unicode();
        return t;
    }();
    return table;
}

} // namespace

void DrawCells(QPainter& painter, const QRawFont& font, QPointF baselineStart, const char* chars,
               int count, int cellWidth, bool underline) {
    if (count <= 0 || !font.isValid())
        return;
    const auto& unicode = UnicodeOfByte();
    QVarLengthArray<QChar, 256> text(count);
    for (int i = 0; i < count; ++i)
        text[i] = QChar(unicode[static_cast<unsigned char>(chars[i])]);
    QVarLengthArray<quint32, 256> glyphs(count);
    int glyphCount = count;
    if (!font.glyphIndexesForChars(text.data(), count, glyphs.data(), &glyphCount))
        return;
    QVarLengthArray<QPointF, 256> positions(glyphCount);
    for (int i = 0; i < glyphCount; ++i)
        positions[i] = QPointF(static_cast<qreal>(i) * cellWidth, 0);

    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(QList<quint32>(glyphs.begin(), glyphs.begin() + glyphCount));
    run.setPositions(QList<QPointF>(positions.begin(), positions.end()));
    painter.drawGlyphRun(baselineStart, run);

    if (underline) {
        const qreal y = baselineStart.y() + std::max<qreal>(1.0, font.underlinePosition());
        const qreal thickness = std::max<qreal>(1.0, font.lineThickness());
        painter.fillRect(
            QRectF(baselineStart.x(), y, static_cast<qreal>(count) * cellWidth, thickness),
            painter.pen().color());
    }
}
