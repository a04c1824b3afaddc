/*
 * Keeps a foreground and a background colour index and lets the user change them by mouse or arrow
 * keys. Clicks, keys and the two single setters all pass through SetIndexes, which drops indexes
 * out of range and calls Changed only when something differs. Changed then repaints, renews the
 * accessible description and emits Change. Count, SwatchRect and Neighbour supply the number of
 * swatches, their places and the steps between them.
 */
#include "picker/SwatchPicker.h"

#include "model/ModernPalette.h"
#include "model/Palette.h"
#include "platform/ColorRef.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

// The default index returns before the palette lookup; any other reads as its number and the
// colour's hex name, in the form "4 (#rrggbb)".
QString ColourIndexName(int index) {
    if (index == DefaultColorIndex)
        return QStringLiteral("99 (default)");
    return QStringLiteral("%1 (%2)").arg(index).arg(ToQColor(ModernIndexToColor(index)).name());
}

SwatchPicker::SwatchPicker(int foreground, int background, QWidget* parent)
    : QWidget(parent)
    , foreground_(foreground)
    , background_(background) {}

// Tests the swatches in index order, so the first that contains the point wins. A point on none
// gives -1, which SetIndexes ignores.
int SwatchPicker::SwatchAt(QPoint point) const {
    for (int index = 0; index < Count(); ++index)
        if (SwatchRect(index).contains(point))
            return index;
    return -1;
}

void SwatchPicker::SetForegroundIndex(int index) {
    SetIndexes(index, background_);
}

void SwatchPicker::SetBackgroundIndex(int index) {
    SetIndexes(foreground_, index);
}

// Each index is checked on its own: with a Count() of 16, the pair 4 and 20 sets the foreground
// and leaves the background. Changing both still emits Change once.
void SwatchPicker::SetIndexes(int foreground, int background) {
    const auto within = [this](int index) { return index >= 0 && index < Count(); };
    const int oldForeground = foreground_;
    const int oldBackground = background_;
    if (within(foreground))
        foreground_ = foreground;
    if (within(background))
        background_ = background;
    if (foreground_ != oldForeground || background_ != oldBackground)
        Changed();
}

// Replaces only the indexes that Count() no longer covers. The replacements are stored unchecked,
// so the caller must pass ones below Count(). Change is emitted even when both indexes stay.
void SwatchPicker::KeepWithin(int foreground, int background) {
    if (foreground_ >= Count())
        foreground_ = foreground;
    if (background_ >= Count())
        background_ = background;
    updateGeometry();
    Changed();
}

// The description is set before the signal, so listeners find it up to date.
void SwatchPicker::Changed() {
    update();
    setAccessibleDescription(QStringLiteral("Text %1, background %2")
                                 .arg(ColourIndexName(foreground_), ColourIndexName(background_)));
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    emit Change();
}

bool SwatchPicker::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = SwatchAt(help->pos());
        // Passing the swatch's rectangle makes the tip vanish once the pointer leaves that swatch.
        // Elsewhere the widget's own tip shows, and an empty one hides any tip still up.
        if (index >= 0)
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("Colour ") + ColourIndexName(index), this,
                               SwatchRect(index));
        else
            QToolTip::showText(help->globalPos(), toolTip(), this);
        return true;
    }
    return QWidget::event(event);
}

void SwatchPicker::mousePressEvent(QMouseEvent* event) {
    const int index = SwatchAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(index);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(index);
}

// Arrows move the foreground, or the background with Shift. Other keys go to the base class, which
// lets them travel on to the parent.
void SwatchPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) != 0)
        SetBackgroundIndex(Neighbour(background_, event->key()));
    else
        SetForegroundIndex(Neighbour(foreground_, event->key()));
}
