#include "tools/CharacterMap.h"

TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Tintrow Character's"));
    resize(653, 225);
}
