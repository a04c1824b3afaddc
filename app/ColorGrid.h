#pragma once

#include "model/Palette.h"

#include <QWidget>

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

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int foreground_ = 0;
    int background_ = 15;
};
