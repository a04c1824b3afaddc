/*
 * Puts menu actions into one exclusive group and makes a tool button open a menu at a plain click,
 * keeping no state of its own.
 */
#include "app/CornerChoice.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

namespace corner_choice {

void MakeExclusive(QMenu& menu, std::initializer_list<QAction*> actions) {
    // The menu owns the group, and a new QActionGroup is exclusive by default.
    auto* group = new QActionGroup(&menu);
    for (QAction* action : actions) {
        action->setCheckable(true);
        group->addAction(action);
    }
}

void MakeOpener(QToolButton& button, QMenu& menu, const QString& objectName,
                const QString& accessibleName) {
    button.setObjectName(objectName);
    button.setAutoRaise(true);
    button.setMenu(&menu);
    button.setPopupMode(QToolButton::InstantPopup);
    button.setAccessibleName(accessibleName);
}

} // namespace corner_choice
