#pragma once

#include "model/Palette.h"

#include <QWidget>
#include <array>

class QPainter;

// A picker cell in its colour, framed.
void PaintPickerCell(QPainter& painter, const QRect& rect, const QColor& color);
// Marks a cell "FG", "BG" or "FB" when it is the chosen foreground, background or both.
void PaintPickerMark(QPainter& painter, const QRect& rect, const QColor& color, bool foreground,
                     bool background);

// One row of the sixteen picker colours. The left button picks the foreground, the right button
// the background; the chosen cells carry "FG", "BG", or "FB" when one cell is both.
class TColorGrid final : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent = nullptr);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    ColorValue ForegroundColor() const;
    ColorValue BackgroundColor() const;
    void SetForegroundIndex(int cell);
    void SetBackgroundIndex(int cell);

    // The cell under a point of the widget.
    int CellAt(QPoint point) const;
    QRect CellRect(int cell) const;

    // A child per cell, so that screen readers find each colour by name.
    QWidget* Cell(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DescribeCells();

    std::array<QWidget*, 16> cells_{};
    int foreground_ = 0;
    int background_ = 15;
};
