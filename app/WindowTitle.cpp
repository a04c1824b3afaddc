/*
 * Builds the title from the file's name without its folders, a mark for unsaved changes and a
 * count of unwritten lines.
 */
#include "app/WindowTitle.h"

#include "model/LinesLeftOut.h"

#include <QFileInfo>

QString WindowTitle(const QString& fileName, bool modified, int linesNotWritten) {
    const QString program = QStringLiteral("Tintrow v.1.02");
    // A changed document without a name goes on, to become "*Untitled - Tintrow v.1.02".
    if (fileName.isEmpty() && !modified)
        return program;
    QString shown =
        fileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fileName).fileName();
    if (linesNotWritten > 0)
        shown += QStringLiteral(" (%1 not saved)")
                     .arg(QString::fromStdString(LinesText(linesNotWritten)));
    return (modified ? QStringLiteral("*") : QString()) + shown + QStringLiteral(" - ") + program;
}
