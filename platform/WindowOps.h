#pragma once

class QWidget;

// The steps of the pseudo-modal scheme, one call each.
namespace window {

// Makes the window visible and brings it in front of the program's other windows.
void Show(QWidget& w);
void Hide(QWidget& w);
void Enable(QWidget& w);
void Disable(QWidget& w);
void Focus(QWidget& w);

} // namespace window
