#pragma once

#include "cells/Cell.h"
#include "preview/PreviewRules.h"

#include <QWidget>

// The colours the tools draw with: the sixteen of a Classic document, or under the Modern rules
// the ninety-nine and the default. The left button picks the text colour, the right button the
// background; so do the arrow keys, with Shift for the background. The chosen pair stands
// beside the swatches, the text colour on the background.
class DrawPalette final : public QWidget {
    Q_OBJECT
public:
    explicit DrawPalette(QWidget* parent = nullptr);

    void SetRules(PreviewRules rules);
    int Count() const;
    // The colour of a swatch: a palette colour, or the default for 99.
    CellColor ColourOf(int index) const;
    int TextIndex() const { return text_; }
    int BackgroundIndex() const { return background_; }
    CellColor TextColour() const { return ColourOf(text_); }
    CellColor BackgroundColour() const { return ColourOf(background_); }
    void SetTextIndex(int index);
    void SetBackgroundIndex(int index);
    // Picks the swatches of these colours, as the eyedropper does; a colour the palette has not
    // leaves its choice alone.
    void Pick(CellColor text, CellColor background);
    // The character shown on the chosen pair.
    void SetCharacter(char32_t c);

    QRect SwatchRect(int index) const;
    int SwatchAt(QPoint point) const;
    QSize sizeHint() const override;

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int Columns() const;
    int IndexOf(CellColor colour) const;
    QRect ChosenRect() const;
    void Announce();

    PreviewRules rules_ = PreviewRules::Classic;
    int text_ = 1;
    int background_ = 0;
    char32_t character_ = U'\u2588';
};
