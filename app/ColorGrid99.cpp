#include "app/ColorGrid99.h"

#include "app/ColorGrid.h"
#include "model/ModernPalette.h"
#include "platform/ColorRef.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int CellWidth = 22;
constexpr int CellHeight = 18;
// The classic row is sixteen cells wide; the grid of the others twelve.
constexpr int ClassicCount = 16;
constexpr int GridColumns = 12;
constexpr int Gap = 6;

} // namespace

QString ColourIndexName(int index) {
    if (index == DefaultColorIndex)
        return QStringLiteral("99 (default)");
    return QStringLiteral("%1 (%2)").arg(index).arg(ToQColor(ModernIndexToColor(index)).name());
}

ColorGrid99::ColorGrid99(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Colour picker of 99 colours"));
    setFocusPolicy(Qt::StrongFocus);
}

QSize ColorGrid99::sizeHint() const {
    return {ClassicCount * CellWidth + 1, CellHeight + Gap + 7 * CellHeight + 1};
}

QRect ColorGrid99::CellRect(int index) const {
    if (index < ClassicCount)
        return {index * CellWidth, 0, CellWidth, CellHeight};
    const int n = index - ClassicCount;
    const int left = (ClassicCount - GridColumns) * CellWidth / 2;
    return {left + n % GridColumns * CellWidth, CellHeight + Gap + n / GridColumns * CellHeight,
            CellWidth, CellHeight};
}

int ColorGrid99::CellAt(QPoint point) const {
    for (int index = 0; index < CellCount; ++index) {
        if (CellRect(index).contains(point))
            return index;
    }
    return -1;
}

void ColorGrid99::SetForegroundIndex(int index) {
    if (index == foreground_ || index < 0 || index >= CellCount)
        return;
    foreground_ = index;
    update();
    emit Change();
}

void ColorGrid99::SetBackgroundIndex(int index) {
    if (index == background_ || index < 0 || index >= CellCount)
        return;
    background_ = index;
    update();
    emit Change();
}

bool ColorGrid99::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = CellAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("Colour ") + ColourIndexName(index), this,
                               CellRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ColorGrid99::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont markFont = font();
    markFont.setPixelSize(CellHeight / 2 + 1);
    markFont.setBold(true);
    painter.setFont(markFont);
    for (int index = 0; index < CellCount; ++index) {
        const QRect rect = CellRect(index);
        const bool isDefault = index == DefaultColorIndex;
        const QColor color = isDefault ? QColor(Qt::white) : ToQColor(ModernIndexToColor(index));
        PaintPickerCell(painter, rect, color);
        if (isDefault) {
            // The default has no colour of its own: a slash says "none".
            painter.setPen(QColor(200, 0, 0));
            painter.drawLine(rect.bottomLeft(), rect.topRight());
        }
        PaintPickerMark(painter, rect, color, index == foreground_, index == background_);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.drawRect(CellRect(foreground_).adjusted(1, 1, -1, -1));
    }
}

void ColorGrid99::mousePressEvent(QMouseEvent* event) {
    const int index = CellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(index);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(index);
}

// Arrows step through the cells in reading order, Up and Down by a row of the grid.
void ColorGrid99::keyPressEvent(QKeyEvent* event) {
    const bool background = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int from = background ? background_ : foreground_;
    int step = 0;
    switch (event->key()) {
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
        QWidget::keyPressEvent(event);
        return;
    }
    const int to = std::clamp(from + step, 0, CellCount - 1);
    if (background)
        SetBackgroundIndex(to);
    else
        SetForegroundIndex(to);
}
