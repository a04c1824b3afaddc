/*
 * Finds Qt's extension button by its internal object name among the bar's direct children, so the
 * button must already exist when this is called.
 */
#include "platform/OverflowButton.h"

#include <QString>
#include <QToolButton>

void NameOverflowButton(QWidget& bar, const QString& name) {
    for (QToolButton* button : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->objectName() == QLatin1String("qt_toolbar_ext_button") ||
            button->objectName() == QLatin1String("qt_menubar_ext_button")) {
            button->setAccessibleName(name);
            button->setToolTip(name);
        }
    }
}
