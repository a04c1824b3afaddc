/*
 * Carries a picture file through to a new art document in a fixed order: choose, read, ask for
 * options, convert, open. Each step can end the import. A cancelled step returns without a
 * message, while a problem text from reading or converting is shown as an error.
 */
#include "app/PictureImport.h"

#include "app/DefaultColoursMenu.h"
#include "app/LongWork.h"
#include "app/MainWindow.h"
#include "picture/CellShape.h"
#include "picture/PictureDialog.h"
#include "picture/PictureFile.h"
#include "platform/UserMessages.h"
#include "settings/Identity.h"
#include "tools/IrcLineRoom.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

namespace {

// With the formats png and jpg this gives "Pictures (*.png *.jpg);;All files (*)".
QString PictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

// The room is worked out once, from the nick and channel as they are now; a later change of
// identity does not reach room_.
PictureImport::PictureImport(TForm1& window, UserMessages& messages, const Identity& identity)
    : window_(window)
    , messages_(messages)
    , room_(IrcLineRoom(identity.BareNick(), identity.Channel)) {
    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(&window_, QStringLiteral("Import picture"), QString(),
                                            PictureFilter());
    };
    Decide = [](PictureDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
}

void PictureImport::Run() {
    const QString path = ChooseFile();
    if (!path.isEmpty())
        Import(path);
}

void PictureImport::Import(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    ReadPictureResult read;
    if (!LongWork(&window_, QStringLiteral("Reading %1...").arg(name))
             .Run([&](WorkProgress& progress) {
                 read = ReadPicture(path);
                 // ReadPicture is given no progress object, so a Cancel pressed while it runs is
                 // only noticed here, once it has returned.
                 progress.StopIfAsked();
             }))
        return;
    if (!read.problem.empty()) {
        messages_.ShowError(QStringLiteral("Cannot import %1: it %2.")
                                .arg(name, QString::fromStdString(read.problem)));
        return;
    }
    PictureDialogSetup setup;
    setup.rules = window_.Rules();
    setup.defaults = window_.DefaultColours1->Colours();
    setup.room = room_;
    setup.cell = ConsoleFontCell();
    setup.cellAspect = ConsoleFontCellAspect();
    PictureDialog dialog(read.image, name, setup, &window_);
    if (!Decide(dialog))
        return;
    const PictureOptions options = dialog.Options();
    PictureArt art;
    if (!LongWork(&window_, QStringLiteral("Making %1 into art...").arg(name))
             .Run([&](WorkProgress& progress) {
                 art = ArtOfPicture(read.image, options, &progress);
             }))
        return;
    if (!art.problem.empty()) {
        messages_.ShowError(
            QStringLiteral("Cannot import %1: %2.").arg(name, QString::fromStdString(art.problem)));
        return;
    }
    // The view is checked only after the document has opened, and a view already checked is left
    // alone, since triggering a checkable action can switch it off.
    if (window_.NewDocumentOf(art.Text(), options.encoding, DocumentKind::Art) &&
        !window_.DrawView1->isChecked())
        window_.DrawView1->trigger();
}
