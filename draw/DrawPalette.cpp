#include "draw/DrawPalette.h"

#include "model/ModernPalette.h"
#include "model/Palette.h"
#include "platform/ColorRef.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Swatch = 12;
constexpr int ChosenHeight = 26;

QString IndexName(int index) {
    if (index == DefaultColorIndex)
        return QStringLiteral("99 (default)");
    return QStringLiteral("%1 (%2)").arg(index).arg(ToQColor(ModernIndexToColor(index)).name());
}

} // namespace

DrawPalette::DrawPalette(QWidget* parent)
    : QWidget(parent) {
    // A click picks a colour and leaves the keyboard with the canvas; Tab reaches the palette.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Drawing colours"));
    setToolTip(QStringLiteral("Drawing colours: left button picks the text colour, right button "
                              "the background (arrow keys, Shift+arrow keys)"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Announce();
}

void DrawPalette::SetRules(PreviewRules rules) {
    rules_ = rules;
    // A Classic document names only the sixteen.
    if (text_ >= Count())
        text_ = 1;
    if (background_ >= Count())
        background_ = 0;
    updateGeometry();
    update();
    Announce();
    emit Changed();
}

int DrawPalette::Count() const {
    return rules_ == PreviewRules::Modern ? ModernColorCount + 1 : 16;
}

int DrawPalette::Columns() const {
    return rules_ == PreviewRules::Modern ? 10 : 8;
}

CellColor DrawPalette::ColourOf(int index) const {
    return index == DefaultColorIndex ? DefaultColor : ModernIndexToColor(index);
}

void DrawPalette::SetTextIndex(int index) {
    if (index < 0 || index >= Count() || index == text_)
        return;
    text_ = index;
    update();
    Announce();
    emit Changed();
}

void DrawPalette::SetBackgroundIndex(int index) {
    if (index < 0 || index >= Count() || index == background_)
        return;
    background_ = index;
    update();
    Announce();
    emit Changed();
}

int DrawPalette::IndexOf(CellColor colour) const {
    for (int index = 0; index < Count(); ++index)
        if (ColourOf(index) == colour)
            return index;
    return -1;
}

void DrawPalette::Pick(CellColor text, CellColor background) {
    const int textIndex = IndexOf(text);
    const int backgroundIndex = IndexOf(background);
    if (textIndex >= 0)
        text_ = textIndex;
    if (backgroundIndex >= 0)
        background_ = backgroundIndex;
    update();
    Announce();
    emit Changed();
}

void DrawPalette::SetCharacter(char32_t c) {
    character_ = c;
    update(ChosenRect());
}

QRect DrawPalette::ChosenRect() const {
    return {0, 0, Columns() * Swatch, ChosenHeight - 2};
}

QRect DrawPalette::SwatchRect(int index) const {
    return {(index % Columns()) * Swatch, ChosenHeight + (index / Columns()) * Swatch, Swatch,
            Swatch};
}

int DrawPalette::SwatchAt(QPoint point) const {
    for (int index = 0; index < Count(); ++index)
        if (SwatchRect(index).contains(point))
            return index;
    return -1;
}

QSize DrawPalette::sizeHint() const {
    const int rows = (Count() + Columns() - 1) / Columns();
    return {Columns() * Swatch + 1, ChosenHeight + rows * Swatch + 1};
}

void DrawPalette::Announce() {
    const QString text =
        QStringLiteral("Text %1, background %2").arg(IndexName(text_), IndexName(background_));
    setAccessibleDescription(text);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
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
    painter.fillRect(chosen, shown(background_));
    QFont face = font();
    face.setPixelSize(chosen.height() - 6);
    painter.setFont(face);
    painter.setPen(text_ == DefaultColorIndex ? defaultText : shown(text_));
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
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // The text colour's swatch framed in the window's text colour, the background's dashed.
    painter.setPen(QPen(defaultText, 2));
    painter.drawRect(SwatchRect(text_).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(defaultText, 1, Qt::DashLine));
    painter.drawRect(SwatchRect(background_).adjusted(2, 2, -3, -3));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void DrawPalette::mousePressEvent(QMouseEvent* event) {
    const int index = SwatchAt(event->position().toPoint());
    if (index < 0)
        return;
    if (event->button() == Qt::LeftButton)
        SetTextIndex(index);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(index);
}

void DrawPalette::keyPressEvent(QKeyEvent* event) {
    const bool background = event->modifiers() & Qt::ShiftModifier;
    const int from = background ? background_ : text_;
    int to = from;
    switch (event->key()) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from - Columns();
        break;
    case Qt::Key_Down:
        to = from + Columns();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (background)
        SetBackgroundIndex(to);
    else
        SetTextIndex(to);
}
