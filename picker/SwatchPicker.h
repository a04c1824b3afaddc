#pragma once

#include <QWidget>

// How a colour index reads to a person: "52 (#ff0000)", "99 (default)".
QString ColourIndexName(int index);

// Swatches of colour indexes, two of them chosen: the left button or the arrow keys pick the
// foreground, the right button or Shift with the arrow keys the background. Each swatch names
// its colour in a tooltip, and screen readers hear the pair chosen. A picker lays its swatches
// out and paints them; this part keeps the choice.
class SwatchPicker : public QWidget {
    Q_OBJECT
public:
    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);
    // Both at once, one change; an index the picker has not leaves its choice alone.
    void SetIndexes(int foreground, int background);

    virtual int Count() const = 0;
    virtual QRect SwatchRect(int index) const = 0;
    // The swatch under a point, -1 for none.
    int SwatchAt(QPoint point) const;

signals:
    void Change();

protected:
    SwatchPicker(int foreground, int background, QWidget* parent);

    // The swatch an arrow key leads to from this one, within the picker or not.
    virtual int Neighbour(int from, int key) const = 0;
    // After the swatches changed in number: choices beyond them fall back to these.
    void KeepWithin(int foreground, int background);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Changed();

    int foreground_;
    int background_;
};
