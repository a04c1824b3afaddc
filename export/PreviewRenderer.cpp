#include "export/PreviewRenderer.h"

#include "export/ConsoleGrid.h"
#include "preview/PreviewRoom.h"

#include <algorithm>

namespace {

// A background no colour code can produce (codes give 24-bit colours): cells the preview
// blanks but never writes keep it.
constexpr ColorValue UnwrittenMark = 0xFF000000u;

} // namespace

PreviewRenderer::PreviewRenderer() {
    screen_.SetLineBreak(TConsoleLineBreak::CRLF);
    preview_.MarkBlanks(UnwrittenMark);
    TFixedFont& pen = screen_.Pen();
    pen.OnChange = [this, &pen] { stylesUsed_ |= 1u << pen.StyleIndex(); };
}

ExportGrid PreviewRenderer::Render(const PopupDocument& document, const Identity& identity,
                                   const RenderOptions& options, const PreviewClock& clock) {
    // The art alone is every line of the file, whatever the document is played as.
    PreparePopupLines(document, options.bare ? DocumentKind::Art : document.Kind(), identity, clock,
                      lines_);
    preview_.SetRules(options.rules);
    preview_.SetDefaultColours(options.defaults);
    // The preview starts in the plain style.
    stylesUsed_ = 1;
    const int lines = LastPopupLine(lines_) + 1;
    ExportGrid grid = options.bare ? RenderBare(document, identity, options)
                                   : RenderWrapped(document, identity, options, clock);
    leftOut_ = linesShown_ < lines ? LinesBeyondTheLimit(linesShown_, lines, PreviewCellLimit)
                                   : std::string();
    return grid;
}

ExportGrid PreviewRenderer::RenderWrapped(const PopupDocument& document, const Identity& identity,
                                          const RenderOptions& options, const PreviewClock& clock) {
    const int cols = std::max(options.cols, 1);
    screen_.SetCols(cols);
    const auto nickBytes = static_cast<int>(identity.Nick.size());
    screen_.SetRows(
        static_cast<int>(std::min<long long>(RowsAtMost(lines_, nickBytes, cols), RowLimit(cols))));
    preview_.Show(document, identity, lines_, options.monochrome, clock);
    linesShown_ = preview_.LinesShown();
    return GridFromScreen(screen_, screen_.CursorRow(), 0, UnwrittenMark, preview_.StartColours());
}

// Each line on a row of its own, rendered alone in a grid as wide as it may be, so that one long
// line does not make every row as long.
ExportGrid PreviewRenderer::RenderBare(const PopupDocument& document, const Identity& identity,
                                       const RenderOptions& options) {
    const auto nickBytes = static_cast<int>(identity.Nick.size());
    // The prefix takes as many cells as the screen gives it: a nick's control bytes take none.
    screen_.SetRows(2);
    screen_.SetCols(nickBytes + 1);
    screen_.Clear();
    screen_.SetEncoding(document.Encoding());
    screen_.Write(identity.Nick);
    const int prefix = screen_.CursorCol();
    preview_.StartOver(options.monochrome, document.Encoding());
    const DefaultColours blank = preview_.StartColours();
    // No rows yet, in the colours of the page.
    ExportGrid grid = GridFromScreen(screen_, 0, prefix, UnwrittenMark, blank);
    long long cells = 0;
    for (linesShown_ = 0; linesShown_ <= LastPopupLine(lines_); ++linesShown_) {
        const std::string& line = lines_[static_cast<std::size_t>(linesShown_)];
        const long long cols = nickBytes + CellsAtMost(line) + 1;
        cells += cols;
        if (cells > PreviewCellLimit)
            break;
        screen_.Pen().SetBkColor(UnwrittenMark);
        screen_.SetCols(static_cast<int>(cols));
        screen_.Clear();
        preview_.LineStart();
        preview_.RenderLine(lines_, linesShown_, identity.Nick);
        ExportGrid row = GridFromScreen(screen_, 1, prefix, UnwrittenMark, blank);
        auto& written = row.rows.front();
        written.resize(static_cast<std::size_t>(WrittenLength(written)));
        // The screen's row was reserved whole; art of a million empty lines keeps none of it.
        written.shrink_to_fit();
        grid.rows.push_back(std::move(written));
    }
    return grid;
}

ExportFace PreviewRenderer::Face() const {
    const TFixedFont& pen = screen_.Pen();
    ExportFace face;
    face.font = pen.ToQFont();
    face.font.setBold(false);
    face.font.setUnderline(false);
    face.cellWidth = face.cellHeight = face.baseline = 0;
    TFixedFont style;
    style.SetName(pen.Name());
    style.SetHeight(pen.Height());
    for (unsigned index = 0; index < 16; ++index) {
        if ((stylesUsed_ >> index & 1u) == 0)
            continue;
        style.SetStyle((index & 1u) != 0, (index & 2u) != 0, (index & 4u) != 0, (index & 8u) != 0);
        const TextMetrics metrics = style.Metrics();
        face.cellWidth = std::max(face.cellWidth, metrics.averageWidth);
        face.cellHeight = std::max(face.cellHeight, metrics.height + metrics.externalLeading);
        face.baseline = std::max(face.baseline, metrics.ascent);
    }
    return face;
}
