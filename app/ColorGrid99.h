#pragma once

#include "picker/SwatchPicker.h"

// The hundred colours a colour code can name today, laid out as clients show them: the sixteen
// classic colours in a row, then 16..98 twelve to a row, the grey ramp last, and 99, the
// default, in the corner. The chosen cells carry "FG", "BG" or "FB".
class ColorGrid99 final : public SwatchPicker {
    Q_OBJECT
public:
    static constexpr int CellCount = 100;

    explicit ColorGrid99(QWidget* parent = nullptr);

    int Count() const override { return CellCount; }
    QRect SwatchRect(int index) const override;
    QSize sizeHint() const override;

protected:
    int Neighbour(int from, int key) const override;
    void paintEvent(QPaintEvent* event) override;
};
