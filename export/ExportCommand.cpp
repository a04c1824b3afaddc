/*
 * Runs an export from the user's two answers to the written file. Run first asks for format and
 * width, then for a file name, and returns an empty outcome if either is cancelled. Rendering and
 * writing both happen inside RunLong, which supplies the progress object they share. The last
 * choice and the renderer are kept between runs, so a second export starts from the first one's
 * settings.
 */
#include "export/ExportCommand.h"

#include "export/ExportDialog.h"
#include "files/FilePrompt.h"
#include "platform/AtomicFile.h"
#include "platform/SaveFailure.h"

#include <QDir>
#include <QFileInfo>

namespace {

FileFilter FilterOf(ExportChoice::Format format) {
    switch (format) {
    case ExportChoice::Format::Html:
        return {QStringLiteral("HTML page (*.html)"), QStringLiteral("*.html"),
                QStringLiteral(".html")};
    case ExportChoice::Format::Ansi:
        return {QStringLiteral("ANSI terminal text (*.ans)"), QStringLiteral("*.ans"),
                QStringLiteral(".ans")};
    case ExportChoice::Format::Png:
        break;
    }
    return {QStringLiteral("PNG picture (*.png)"), QStringLiteral("*.png"), QStringLiteral(".png")};
}

} // namespace

ExportCommand::ExportCommand(const PopupDocument& document, const Identity& identity,
                             FilePrompt& prompt, QWidget& parent)
    : AskChoice([&parent](const ExportChoice& last) -> std::optional<ExportChoice> {
        ExportDialog dialog(last, &parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Choice();
    })
    , document_(document)
    , identity_(identity)
    , prompt_(prompt) {}

ExportCommand::~ExportCommand() = default;

ExportCommand::Outcome ExportCommand::Run(int cols, bool monochrome, PreviewRules rules,
                                          const DefaultColours& defaults) {
    ExportChoice offer = last_;
    // The width is filled in on the copy. After a cancelled dialog last_ still holds 0, so the
    // next offer follows the preview's width at that time.
    if (offer.cols == 0)
        offer.cols = cols;
    const std::optional<ExportChoice> choice = AskChoice(offer);
    if (!choice)
        return {};
    // Kept before the file is asked for, so cancelling the file prompt doesn't lose the dialog's
    // settings.
    last_ = *choice;
    const FileFilter filter = FilterOf(choice->format);
    const QFileInfo document(DocumentFile());
    const std::optional<FileChoice> file = prompt_.AskSave(
        {filter}, document.fileName().isEmpty()
                      ? QString()
                      : document.dir().filePath(document.completeBaseName() + filter.extension));
    if (!file)
        return {};
    QString name = file->name;
    // With the PNG filter "art" becomes "art.png", while "art.PNG" stays as typed.
    if (!name.endsWith(filter.extension, Qt::CaseInsensitive))
        name += filter.extension;
    if (!renderer_)
        renderer_ = std::make_unique<PreviewRenderer>();
    RenderOptions options;
    // AskChoice can be replaced and may answer with 0 columns; the preview's width then stands in.
    options.cols = choice->cols > 0 ? choice->cols : cols;
    options.monochrome = monochrome;
    options.rules = rules;
    options.defaults = defaults;
    Outcome outcome;
    outcome.file = name;
    // The work captures locals of Run by reference, so RunLong has to finish it before returning
    // and must not keep it.
    outcome.stopped = !RunLong([&](WorkProgress& progress) {
        const ExportedPreview exported =
            ExportPreview(*renderer_, document_, identity_, *choice, options,
                          QFileInfo(name).completeBaseName().toStdString(), &progress);
        // The last chance to stop before the file is touched.
        progress.Step(progress.Total(), progress.Total());
        WriteNamingFailures(name.toStdString(), [&] {
            WriteFileAtomically(name.toStdString(), exported.bytes, &progress);
        });
        outcome.leftOut = exported.leftOut;
    });
    return outcome;
}
