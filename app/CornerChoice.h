#pragma once

#include <QString>
#include <initializer_list>

class QAction;
class QMenu;
class QToolButton;

// A property of the document picked from a menu of exclusive choices, and named by a button in
// the menu bar's corner that opens the same menu: how the encoding and the kind are shown.
namespace corner_choice {

// Makes the actions checkable, one of them checked at a time.
void MakeExclusive(QMenu& menu, std::initializer_list<QAction*> actions);
// Turns the button into the menu's flat opener, named for screen readers and scripts.
void MakeOpener(QToolButton& button, QMenu& menu, const QString& objectName,
                const QString& accessibleName);

} // namespace corner_choice
