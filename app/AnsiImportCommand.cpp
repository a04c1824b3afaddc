/*
 * Runs the import from the dialog to the finished document. The choices are gathered into options
 * first, the file is then read inside LongWork, and the result becomes a new document. One notice
 * at most follows, with incomplete rows put before the report on fitting.
 */
#include "app/AnsiImportCommand.h"

#include "ansi/AnsiFiles.h"
#include "app/AnsiImportDialog.h"
#include "app/LongWork.h"
#include "app/MainWindow.h"
#include "app/PreviewNotice.h"
#include "settings/Identity.h"
#include "tools/IrcLineRoom.h"

#include <QAction>
#include <QFileInfo>

namespace {

QString FitReport(const AnsiArt& art) {
    // Cut lines outrank merged colours, so when both happened the merging goes unmentioned. An
    // empty text means that there is nothing to report.
    if (!art.linesCut.empty())
        return QString::fromStdString(LinesCutText(art.linesCut));
    if (art.coloursMerged > 0)
        return QStringLiteral("Every line fits one IRC message: %1 of their colours now show as a "
                              "colour close to them.")
            .arg(art.coloursMerged);
    return {};
}

} // namespace

void ImportAnsiArt(TForm1& window, const Identity& identity, UserMessages& messages) {
    AnsiImportDialog dialog(&window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AnsiImportOptions options;
    options.rules = window.Rules();
    if (dialog.Fit())
        options.fitRoom = IrcLineRoom(identity.BareNick(), identity.Channel);
    const QString name = dialog.File();
    RunCommand(messages, [&] {
        AnsiArt art;
        const bool read =
            LongWork(&window, QStringLiteral("Importing %1...").arg(QFileInfo(name).fileName()))
                .Run([&](WorkProgress&) {
                    art = ReadAnsiArtFile(name.toLocal8Bit().toStdString(), options);
                });
        // Without a finished read and a new document, the view and the notice stay as they were.
        if (!read || !window.NewDocumentOf(art.text, TextEncoding::Utf8, DocumentKind::Art))
            return;
        // Triggering a checked action could switch it off again.
        if (!window.DrawView1->isChecked())
            window.DrawView1->trigger();
        // A negative row means that nothing was cut; rows count from zero, so 24 is reported as
        // 25.
        if (art.firstRowCut >= 0)
            window.PreviewNotice1->Say(
                QStringLiteral("%1 holds more art than is read: the rows from %2 on are "
                               "incomplete.")
                    .arg(QFileInfo(name).fileName())
                    .arg(art.firstRowCut + 1));
        else if (const QString report = FitReport(art); !report.isEmpty())
            window.PreviewNotice1->Say(report);
    });
}
