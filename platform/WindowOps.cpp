/*
 * Wraps single QWidget steps; Focus activates a top-level window but gives a child widget the
 * keyboard focus inside its window.
 */
#include "platform/WindowOps.h"

#include <QWidget>

namespace window {

void Show(QWidget& w) {
    w.show();
    w.raise();
    w.activateWindow();
}

void Hide(QWidget& w) {
    w.hide();
}

void Enable(QWidget& w) {
    w.setEnabled(true);
}

void Disable(QWidget& w) {
    w.setEnabled(false);
}

void Focus(QWidget& w) {
    if (w.isWindow())
        w.activateWindow();
    else
        w.setFocus(Qt::OtherFocusReason);
}

} // namespace window
