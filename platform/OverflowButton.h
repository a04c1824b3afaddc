#pragma once

class QString;
class QWidget;

// The button that a toolbar or a menu bar shows for what does not fit (») is made by Qt and has
// no name a screen reader can read: this gives it one, also as its tooltip.
void NameOverflowButton(QWidget& bar, const QString& name);
