/*
 * Shows the drawing colours as a grid of square swatches under a strip with the chosen pair, and
 * works out the grid's shape from the height on offer. No swatch position is stored: painting, the
 * size hint and arrow key steps derive theirs from Count() and Columns(), so a change of rules or
 * height reaches them together. The chosen indexes themselves live in the base class.
 */
#include "draw/DrawPalette.h"

#include "model/ModernPalette.h"
#include "model/Palette.h"
#include "platform/ColorRef.h"

#include <QPainter>

namespace {

constexpr int Swatch = 12;
constexpr int ChosenHeight = 26;

} // namespace

DrawPalette::DrawPalette(QWidget* parent)
    : SwatchPicker(1, 0, parent) {
    // A click picks a colour and leaves the keyboard with the canvas; Tab reaches the palette.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Drawing colours"));
    setToolTip(QStringLiteral("Drawing colours: left button picks the text colour, right button "
                              "the background (arrow keys, Shift+arrow keys)"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Count() reaches this class's override here, which it would not do from the base constructor.
    KeepWithin(1, 0);
}

void DrawPalette::SetRules(PreviewRules rules) {
    // Set first, since Count() depends on it.
    rules_ = rules;
    // A Classic document names only the sixteen.
    KeepWithin(1, 0);
}

int DrawPalette::Count() const {
    return rules_ == PreviewRules::Modern ? ModernColorCount + 1 : 16;
}

int DrawPalette::Columns() const {
    const int least = rules_ == PreviewRules::Modern ? 10 : 8;
    if (availableHeight_ <= ChosenHeight)
        return least;
    // The pixel taken off is the one sizeHint() adds, so a palette given its hinted height keeps
    // its rows. Under the Modern rules a height of 100 gives 73 / 12 = 6 rows and (100 + 5) / 6 =
    // 17 columns; a height of 200 gives 14 rows, for which the least of 10 columns is enough.
    const int rows = std::max((availableHeight_ - ChosenHeight - 1) / Swatch, 1);
    return std::max(least, (Count() + rows - 1) / rows);
}

void DrawPalette::SetAvailableHeight(int height) {
    if (height == availableHeight_)
        return;
    // The count is taken before the height changes, as Columns() reads availableHeight_. Heights
    // that lead to the same number of columns cost no new layout.
    const int columns = Columns();
    availableHeight_ = height;
    if (Columns() != columns) {
        updateGeometry();
        update();
    }
}

CellColor DrawPalette::ColourOf(int index) const {
    return index == DefaultColorIndex ? DefaultColor : IndexedColor(index);
}

int DrawPalette::SwatchOf(CellColor colour) const {
    for (int index = 0; index < Count(); ++index)
        if (ColourOf(index) == colour)
            return index;
    return -1;
}

void DrawPalette::Pick(CellColor text, CellColor background) {
    // The default swatch as a background is the default background; the default text colour
    // that a reversed cell shows behind it has no swatch there.
    const int backgroundSwatch = background == ShownDefaultBackground ? SwatchOf(DefaultColor)
                                 : background == DefaultColor         ? -1
                                                                      : SwatchOf(background);
    // The two are looked up apart, so a text colour without a swatch does not stop the background
    // from being picked.
    SetIndexes(SwatchOf(text), backgroundSwatch);
}

void DrawPalette::SetCharacter(char32_t c) {
    character_ = c;
    update(ChosenRect());
}

QRect DrawPalette::ChosenRect() const {
    return {0, 0, Columns() * Swatch, ChosenHeight - 2};
}

QRect DrawPalette::SwatchRect(int index) const {
    // With 10 columns, index 23 is in column 3 of row 2, so its corner is at x 36 and y 26 + 24 =
    // 50.
    return {(index % Columns()) * Swatch, ChosenHeight + (index / Columns()) * Swatch, Swatch,
            Swatch};
}

QSize DrawPalette::sizeHint() const {
    const int rows = (Count() + Columns() - 1) / Columns();
    return {Columns() * Swatch + 1, ChosenHeight + rows * Swatch + 1};
}

// Left from the start of a row leads to the end of the row above. The result can lie outside the
// swatches, as with Left from 0, which gives -1.
int DrawPalette::Neighbour(int from, int key) const {
    switch (key) {
    case Qt::Key_Left:
        return from - 1;
    case Qt::Key_Right:
        return from + 1;
    case Qt::Key_Up:
        return from - Columns();
    case Qt::Key_Down:
        return from + Columns();
    default:
        return from;
    }
}

void DrawPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor defaultText = palette().color(QPalette::WindowText);
    const auto shown = [&](int index) {
        return index == DefaultColorIndex ? palette().color(QPalette::Base)
                                          : ToQColor(ModernIndexToColor(index));
    };
    // The chosen pair: the pencil's character in the text colour on the background.
    const QRect chosen = ChosenRect();
    painter.fillRect(chosen, shown(BackgroundIndex()));
    QFont face = font();
    face.setPixelSize(chosen.height() - 6);
    painter.setFont(face);
    // The default as a text colour needs a colour of its own here: shown() gives the base colour,
    // which is what the default looks like as a background.
    painter.setPen(ForegroundIndex() == DefaultColorIndex ? defaultText : shown(ForegroundIndex()));
    painter.drawText(chosen, Qt::AlignCenter, QString::fromUcs4(&character_, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(chosen.adjusted(0, 0, -1, -1));
    for (int index = 0; index < Count(); ++index) {
        const QRect box = SwatchRect(index);
        painter.fillRect(box, shown(index));
        if (index == DefaultColorIndex) {
            // The default has no colour of its own: a diagonal says so.
            painter.setPen(defaultText);
            painter.drawLine(box.topRight(), box.bottomLeft());
        }
        painter.setPen(palette().color(QPalette::Mid));
        // drawRect reaches one pixel beyond the given width and height, so the box is shrunk to
        // keep its border inside the swatch.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // The text colour's swatch framed in the window's text colour, the background's dashed.
    painter.setPen(QPen(defaultText, 2));
    // The frames come after the loop, or swatches painted later could cover them. Their insets
    // differ, so both can be seen when one swatch is text colour and background at once.
    painter.drawRect(SwatchRect(ForegroundIndex()).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(defaultText, 1, Qt::DashLine));
    painter.drawRect(SwatchRect(BackgroundIndex()).adjusted(2, 2, -3, -3));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
