#include "app/WindowTitle.h"

#include <QFileInfo>

QString WindowTitle(const QString& fileName, bool modified) {
    const QString program = QStringLiteral("Tintrow v.1.02");
    if (fileName.isEmpty() && !modified)
        return program;
    const QString shown =
        fileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fileName).fileName();
    return (modified ? QStringLiteral("*") : QString()) + shown + QStringLiteral(" - ") + program;
}
