#include "app/AboutBox.h"

TAboutBox::TAboutBox(QWidget* parent)
    : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(329, 234);
}
