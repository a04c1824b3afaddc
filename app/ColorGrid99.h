#pragma once

#include <QWidget>

// The hundred colours a colour code can name today, laid out as clients show them: the sixteen
// classic colours in a row, then 16..98 twelve to a row, the grey ramp last, and 99, the
// default, in the corner. The left button or the arrow keys pick the foreground, the right
// button or Shift with the arrow keys the background; the chosen cells carry "FG", "BG" or "FB".
class ColorGrid99 final : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellCount = 100;

    explicit ColorGrid99(QWidget* parent = nullptr);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);

    QRect CellRect(int index) const;
    // The cell under a point, -1 for none.
    int CellAt(QPoint point) const;
    QSize sizeHint() const override;

signals:
    void Change();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int foreground_ = 1;
    int background_ = 99;
};

// How a colour index reads to a person: "52 (#ff0000)", "99 (default)".
QString ColourIndexName(int index);
