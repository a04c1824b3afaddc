#include "settings/SetupDialog.h"

TSetup::TSetup(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Tintrow Setup"));
    setFixedSize(259, 173);
}
