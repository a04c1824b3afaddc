/*
 * Shows sixteen colours in a row and keeps one chosen as foreground and one as background. A click
 * is turned into a cell index and goes through the two setters, which update the accessible
 * descriptions, ask for a repaint and emit Change. Painting and the invisible child widgets both
 * take their geometry from CellRect, so what assistive tools are told lies where the colour is
 * drawn.
 */
#include "app/ColorGrid.h"

#include "platform/ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const char* const CellNames[16] = {"black", "maroon",  "green", "olive", "navy", "purple",
                                   "teal",  "silver",  "grey",  "red",   "lime", "yellow",
                                   "blue",  "fuchsia", "aqua",  "white"};

} // namespace

TColorGrid::TColorGrid(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Colour picker"));
    for (int cell = 0; cell < 16; ++cell) {
        auto* child = new QWidget(this);
        // The grid paints and takes the clicks; the child only names its colour.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setAccessibleName(QString::fromLatin1(CellNames[cell]));
        cells_[static_cast<std::size_t>(cell)] = child;
    }
    // The children must all exist by now, as this goes through the whole array.
    DescribeCells();
}

void TColorGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (int cell = 0; cell < 16; ++cell)
        cells_[static_cast<std::size_t>(cell)]->setGeometry(CellRect(cell));
}

// Rewrites all sixteen descriptions, since a new choice affects both the cell that gains the role
// and the one that loses it.
void TColorGrid::DescribeCells() {
    for (int cell = 0; cell < 16; ++cell) {
        QString role;
        if (cell == foreground_ && cell == background_)
            role = QStringLiteral("foreground and background");
        else if (cell == foreground_)
            role = QStringLiteral("foreground");
        else if (cell == background_)
            role = QStringLiteral("background");
        cells_[static_cast<std::size_t>(cell)]->setAccessibleDescription(
            role.isEmpty() ? QStringLiteral("left click: foreground, right click: background")
                           : QStringLiteral("chosen as ") + role);
    }
}

ColorValue TColorGrid::ForegroundColor() const {
    return PickerColors[foreground_];
}

ColorValue TColorGrid::BackgroundColor() const {
    return PickerColors[background_];
}

// The index must be from 0 to 15, as it is used unchecked to look up the colour. Choosing the same
// cell again emits nothing, so a listener that sets the value back starts no endless round.
void TColorGrid::SetForegroundIndex(int cell) {
    if (cell == foreground_)
        return;
    foreground_ = cell;
    DescribeCells();
    update();
    emit Change();
}

void TColorGrid::SetBackgroundIndex(int cell) {
    if (cell == background_)
        return;
    background_ = cell;
    DescribeCells();
    update();
    emit Change();
}

QRect TColorGrid::CellRect(int cell) const {
    // Multiplying before dividing spreads the remainder over the row. At a width of 100, cell 2
    // runs from 12 to 18 and cell 3 from 18 to 25, so the cells meet without gaps.
    const int left = width() * cell / 16;
    const int right = width() * (cell + 1) / 16;
    return {left, 0, right - left, height()};
}

int TColorGrid::CellAt(QPoint point) const {
    // A width of zero would divide by zero, and a point outside the grid is held to the nearest
    // end: x = 120 at a width of 100 gives 19, which becomes 15.
    return std::clamp(point.x() * 16 / std::max(width(), 1), 0, 15);
}

void PaintPickerCell(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(rect, color);
    painter.setPen(QColor(128, 128, 128));
    // An outline one pixel wide reaches one pixel beyond the rectangle's width and height, so it
    // is drawn smaller to stay inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PaintPickerMark(QPainter& painter, const QRect& rect, const QColor& color, bool foreground,
                     bool background) {
    if (!foreground && !background)
        return;
    // The letters contrast with the cell: a grey of 128 still gets white ones, a lighter grey
    // black.
    painter.setPen(color.lightness() > 128 ? Qt::black : Qt::white);
    painter.drawText(rect, Qt::AlignCenter,
                     foreground && background ? QStringLiteral("FB")
                     : foreground             ? QStringLiteral("FG")
                                              : QStringLiteral("BG"));
}

void TColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont markFont = font();
    // The letters take half the height, 12 pixels at a height of 25, but no less than 8 in a very
    // low grid.
    markFont.setPixelSize(std::max(8, height() / 2));
    markFont.setBold(true);
    painter.setFont(markFont);
    for (int cell = 0; cell < 16; ++cell) {
        const QRect rect = CellRect(cell);
        const QColor color = ToQColor(PickerColors[cell]);
        PaintPickerCell(painter, rect, color);
        PaintPickerMark(painter, rect, color, cell == foreground_, cell == background_);
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(cell);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(cell);
}
