#include "export/PreviewRenderer.h"

#include "console/ColorConsole.h"
#include "export/ConsoleGrid.h"
#include "preview/PopupPreview.h"

#include <algorithm>

namespace {

// A background no colour code can produce (codes give 24-bit colours): cells the preview
// blanks but never writes keep it.
constexpr ColorValue UnwrittenMark = 0xFF000000u;

// Enough rows for every prepared line, each wrapped at cols after the prefix, and the row the
// cursor ends on; cells are never fewer than bytes.
int RowsNeeded(const PopupLineArray& lines, int prefix, int cols) {
    long rows = 1;
    for (const std::string& line : lines)
        rows += (prefix + static_cast<long>(line.size())) / cols + 1;
    return static_cast<int>(std::min<long>(rows, 1L << 20));
}

int LongestLine(const PopupLineArray& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    return static_cast<int>(longest);
}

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
    PreparePopupLines(document, identity, clock, lines_);
    const auto nickBytes = static_cast<int>(identity.Nick.size());
    int prefix = 0;
    int cols = std::max(options.cols, 1);
    if (options.bare) {
        // The prefix takes as many cells as the console gives it: a nick's control bytes take
        // none. Every line then fits on one row.
        console_->SetCols(nickBytes + 1);
        console_->Reset();
        console_->SetEncoding(document.Encoding());
        console_->WriteString(identity.Nick);
        prefix = console_->CursorCol();
        cols = nickBytes + LongestLine(lines_) + 1;
    }
    console_->SetCols(cols);
    console_->SetRows(RowsNeeded(lines_, nickBytes, cols));
    console_->Font().SetBkColor(UnwrittenMark);
    preview_->SetRules(options.rules);
    preview_->Show(document, identity, lines_, options.monochrome, clock);
    ExportGrid grid =
        GridFromScreen(console_->Screen(), console_->CursorRow(), prefix, UnwrittenMark);
    if (options.bare) {
        for (auto& row : grid.rows)
            row.resize(static_cast<std::size_t>(WrittenLength(row)));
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
