#pragma once

#include "cells/Cell.h"
#include "picker/SwatchPicker.h"
#include "preview/PreviewRules.h"

// The colours the tools draw with: the sixteen of a Classic document, or under the Modern rules
// the ninety-nine and the default. The foreground is the text colour. The chosen pair stands
// above the swatches, the pencil's character in the text colour on the background. The swatches
// take as many columns as the height given to them needs, so that every one stays in view in
// a short window.
class DrawPalette final : public SwatchPicker {
    Q_OBJECT
public:
    explicit DrawPalette(QWidget* parent = nullptr);

    void SetRules(PreviewRules rules);
    int Count() const override;
    // The colour of a swatch: a palette colour, or the default for 99.
    CellColor ColourOf(int index) const;
    CellColor TextColour() const { return ColourOf(ForegroundIndex()); }
    CellColor BackgroundColour() const { return ColourOf(BackgroundIndex()); }
    // Picks the swatches of the colours a cell shows (TextColorOf, BackgroundOf), as the
    // eyedropper does; a colour the palette has not as a text colour or background leaves its
    // choice alone.
    void Pick(CellColor text, CellColor background);
    // The character shown on the chosen pair.
    void SetCharacter(char32_t c);
    // The height the palette may take; beyond it the swatches take more columns.
    void SetAvailableHeight(int height);

    QRect SwatchRect(int index) const override;
    QSize sizeHint() const override;

protected:
    int Neighbour(int from, int key) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Columns() const;
    int SwatchOf(CellColor colour) const;
    QRect ChosenRect() const;

    PreviewRules rules_ = PreviewRules::Classic;
    char32_t character_ = U'\u2588';
    int availableHeight_ = 0;
};
