#include "export/PreviewRenderer.h"

#include "console/ColorConsole.h"
#include "export/ConsoleGrid.h"
#include "preview/PopupPreview.h"
#include "preview/PreviewRoom.h"

#include <algorithm>

namespace {

// A background no colour code can produce (codes give 24-bit colours): cells the preview
// blanks but never writes keep it.
constexpr ColorValue UnwrittenMark = 0xFF000000u;

} // namespace

PreviewRenderer::PreviewRenderer()
    : console_(std::make_unique<TColorConsole>()) {
    console_->SetOptions({});
    console_->SetLineBreak(TConsoleLineBreak::CRLF);
    console_->AttachDevice(output_);
    textfile::OpenForOutput(output_);
    preview_ = std::make_unique<PopupPreview>(*console_, output_);
}

PreviewRenderer::~PreviewRenderer() {
    textfile::Close(output_);
}

ExportGrid PreviewRenderer::Render(const PopupDocument& document, const Identity& identity,
                                   const RenderOptions& options, const PreviewClock& clock) {
    // The art alone is every line of the file, whatever the document is played as.
    PreparePopupLines(document, options.bare ? DocumentKind::Art : document.Kind(), identity, clock,
                      lines_);
    preview_->SetRules(options.rules);
    const int lines = LastPopupLine(lines_) + 1;
    ExportGrid grid = options.bare ? RenderBare(document, identity, options)
                                   : RenderWrapped(document, identity, options, clock);
    leftOut_ = linesShown_ < lines ? LinesBeyondTheLimit(linesShown_, lines) : std::string();
    return grid;
}

ExportGrid PreviewRenderer::RenderWrapped(const PopupDocument& document, const Identity& identity,
                                          const RenderOptions& options, const PreviewClock& clock) {
    const int cols = std::max(options.cols, 1);
    console_->SetCols(cols);
    const auto nickBytes = static_cast<int>(identity.Nick.size());
    console_->SetRows(
        static_cast<int>(std::min<long long>(RowsAtMost(lines_, nickBytes, cols), RowLimit(cols))));
    console_->Font().SetBkColor(UnwrittenMark);
    preview_->Show(document, identity, lines_, options.monochrome, clock);
    linesShown_ = preview_->LinesShown();
    return GridFromScreen(console_->Screen(), console_->CursorRow(), 0, UnwrittenMark);
}

// Each line on a row of its own, rendered alone in a grid as wide as it may be, so that one long
// line does not make every row as long.
ExportGrid PreviewRenderer::RenderBare(const PopupDocument& document, const Identity& identity,
                                       const RenderOptions& options) {
    const auto nickBytes = static_cast<int>(identity.Nick.size());
    // The prefix takes as many cells as the console gives it: a nick's control bytes take none.
    console_->SetRows(2);
    console_->SetCols(nickBytes + 1);
    console_->Reset();
    console_->SetEncoding(document.Encoding());
    console_->WriteString(identity.Nick);
    const int prefix = console_->CursorCol();
    preview_->StartOver(options.monochrome, document.Encoding());
    ExportGrid grid;
    long long cells = 0;
    for (linesShown_ = 0; linesShown_ <= LastPopupLine(lines_); ++linesShown_) {
        const std::string& line = lines_[static_cast<std::size_t>(linesShown_)];
        const long long cols = nickBytes + CellsAtMost(line) + 1;
        cells += cols;
        if (cells > PreviewCellLimit)
            break;
        console_->Font().SetBkColor(UnwrittenMark);
        console_->SetCols(static_cast<int>(cols));
        console_->Clear();
        preview_->LineStart();
        preview_->RenderLine(lines_, linesShown_, identity.Nick);
        ExportGrid row = GridFromScreen(console_->Screen(), 1, prefix, UnwrittenMark);
        row.rows.front().resize(static_cast<std::size_t>(WrittenLength(row.rows.front())));
        grid.rows.push_back(std::move(row.rows.front()));
    }
    return grid;
}

ExportFace PreviewRenderer::Face() const {
    ExportFace face;
    face.font = console_->Font().ToQFont();
    face.font.setBold(false);
    face.font.setUnderline(false);
    face.cellWidth = console_->CellWidth();
    face.cellHeight = console_->CellHeight();
    face.baseline = console_->Baseline();
    return face;
}
