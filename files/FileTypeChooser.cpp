#include "files/FileTypeChooser.h"

Tfiltype::Tfiltype(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("filtype"));
    setWindowTitle(QStringLiteral("File_type selection"));
    setFixedSize(427, 178);
}
