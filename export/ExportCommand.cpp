#include "export/ExportCommand.h"

#include "export/AnsiExport.h"
#include "export/ExportDialog.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"
#include "files/FilePrompt.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

ExportedPreview ExportPreview(PreviewRenderer& renderer, const PopupDocument& document,
                              const Identity& identity, const ExportChoice& choice,
                              const RenderOptions& options, const std::string& title) {
    RenderOptions render = options;
    render.bare = choice.bare;
    const ExportGrid grid = renderer.Render(document, identity, render);
    ExportedPreview exported;
    exported.leftOut = renderer.LeftOut();
    switch (choice.format) {
    case ExportChoice::Format::Html:
        exported.bytes = HtmlFromGrid(grid, title);
        return exported;
    case ExportChoice::Format::Ansi:
        exported.bytes = AnsiFromGrid(grid);
        return exported;
    case ExportChoice::Format::Png:
        break;
    }
    const std::string cut = CellsLeftOut(grid, CellsThatFit(grid, renderer.Face(), choice.scale));
    if (!cut.empty())
        exported.leftOut += (exported.leftOut.empty() ? "" : "; ") + cut;
    exported.bytes = PngBytes(ImageFromGrid(grid, renderer.Face(), choice.scale, choice.bare));
    return exported;
}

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

std::string ExportCommand::Run(int cols, bool monochrome, PreviewRules rules) {
    ExportChoice offer = last_;
    if (offer.cols == 0)
        offer.cols = cols;
    const std::optional<ExportChoice> choice = AskChoice(offer);
    if (!choice)
        return {};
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
    if (!name.endsWith(filter.extension, Qt::CaseInsensitive))
        name += filter.extension;
    if (!renderer_)
        renderer_ = std::make_unique<PreviewRenderer>();
    RenderOptions options;
    options.cols = choice->cols > 0 ? choice->cols : cols;
    options.monochrome = monochrome;
    options.rules = rules;
    const ExportedPreview exported =
        ExportPreview(*renderer_, document_, identity_, *choice, options,
                      QFileInfo(name).completeBaseName().toStdString());
    WriteFileAtomically(name.toStdString(), exported.bytes);
    return exported.leftOut;
}
