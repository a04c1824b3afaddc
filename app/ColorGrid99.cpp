#include "app/ColorGrid99.h"

#include "app/ColorGrid.h"
#include "model/ModernPalette.h"
#include "platform/ColorRef.h"

#include <QPainter>

namespace {

constexpr int CellWidth = 22;
constexpr int CellHeight = 18;
// The classic row is sixteen cells wide; the grid of the others twelve.
constexpr int ClassicCount = 16;
constexpr int GridColumns = 12;
constexpr int Gap = 6;

} // namespace

ColorGrid99::ColorGrid99(QWidget* parent)
    : SwatchPicker(1, DefaultColorIndex, parent) {
    setAccessibleName(QStringLiteral("Colour picker of 99 colours"));
    setFocusPolicy(Qt::StrongFocus);
}

QSize ColorGrid99::sizeHint() const {
    return {ClassicCount * CellWidth + 1, CellHeight + Gap + 7 * CellHeight + 1};
}

QRect ColorGrid99::SwatchRect(int index) const {
    if (index < ClassicCount)
        return {index * CellWidth, 0, CellWidth, CellHeight};
    const int n = index - ClassicCount;
    const int left = (ClassicCount - GridColumns) * CellWidth / 2;
    return {left + n % GridColumns * CellWidth, CellHeight + Gap + n / GridColumns * CellHeight,
            CellWidth, CellHeight};
}

// Arrows step through the cells in reading order, Up and Down by a row of the grid; they stop
// at the first and the last cell.
int ColorGrid99::Neighbour(int from, int key) const {
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = from < ClassicCount + GridColumns ? -from : -GridColumns;
        break;
    case Qt::Key_Down:
        step = from < ClassicCount ? ClassicCount - from : GridColumns;
        break;
    default:
        break;
    }
    return std::clamp(from + step, 0, CellCount - 1);
}

void ColorGrid99::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont markFont = font();
    markFont.setPixelSize(CellHeight / 2 + 1);
    markFont.setBold(true);
    painter.setFont(markFont);
    for (int index = 0; index < CellCount; ++index) {
        const QRect rect = SwatchRect(index);
        const bool isDefault = index == DefaultColorIndex;
        const QColor color = isDefault ? QColor(Qt::white) : ToQColor(ModernIndexToColor(index));
        PaintPickerCell(painter, rect, color);
        if (isDefault) {
            // The default has no colour of its own: a slash says "none".
            painter.setPen(QColor(200, 0, 0));
            painter.drawLine(rect.bottomLeft(), rect.topRight());
        }
        PaintPickerMark(painter, rect, color, index == ForegroundIndex(),
                        index == BackgroundIndex());
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.drawRect(SwatchRect(ForegroundIndex()).adjusted(1, 1, -1, -1));
    }
}
