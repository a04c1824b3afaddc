#include "export/PreviewRenderer.h"

#include "console/FixedFont.h"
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
}

// Each line is rendered alone, in a grid as wide as the channel or, for the art alone, as wide
// as the line may be, and only its written cells are kept: one long line does not make every row
// as long, and an empty line keeps nothing.
ExportGrid PreviewRenderer::Render(const PopupDocument& document, const Identity& identity,
                                   const RenderOptions& options, const PreviewClock& clock,
                                   WorkProgress* progress) {
    // The art alone is every line of the file, whatever the document is played as.
    PreparePopupLines(document, options.bare ? DocumentKind::Art : document.Kind(), identity, clock,
                      lines_);
    preview_.SetRules(options.rules);
    preview_.SetDefaultColours(options.defaults);
    // The preview starts in the plain style.
    screen_.ForgetStylesUsed();
    const auto nickBytes = static_cast<int>(identity.Nick.size());
    const int channelCols = std::max(options.cols, 1);
    // The prefix takes as many cells as the screen gives it: a nick's control bytes take none.
    screen_.SetRows(2);
    screen_.SetCols(nickBytes + 1);
    screen_.Clear();
    screen_.SetEncoding(document.Encoding());
    screen_.Write(identity.Nick);
    const int prefix = options.bare ? screen_.CursorCol() : 0;
    preview_.StartOver(options.monochrome, document.Encoding());
    ExportGrid grid = BlankGrid(preview_.StartColours());
    if (!options.bare)
        grid.width = channelCols;
    const int lines = LastPopupLine(lines_) + 1;
    for (linesShown_ = 0; linesShown_ < lines; ++linesShown_) {
        StepOf(progress, linesShown_, lines);
        const std::string_view line = lines_[static_cast<std::size_t>(linesShown_)];
        const long long cols =
            options.bare ? nickBytes + CellsAtMost(line) + 1 : static_cast<long long>(channelCols);
        const long long rows = options.bare ? 1 : RowsAtMost(line, nickBytes, channelCols);
        // A line whose grid alone is larger than a preview holds is not rendered at all.
        if (rows * cols > PreviewCellLimit)
            break;
        screen_.SetColors(preview_.StartColours().fore, UnwrittenMark);
        screen_.SetCols(static_cast<int>(cols));
        // The line break takes the cursor to a row of its own.
        screen_.SetRows(static_cast<int>(rows) + 1);
        screen_.Clear();
        preview_.LineStart();
        const bool more = preview_.RenderLine(lines_, linesShown_, identity.Nick);
        const std::size_t before = grid.rows.size();
        screen_.AppendWrittenRows(options.bare ? 1 : screen_.CursorRow(), prefix, UnwrittenMark,
                                  grid);
        // Rows that repeat are kept once; each row's place costs about as much as a cell.
        if (grid.rows.CellsKept() + static_cast<long long>(grid.rows.size()) > PreviewCellLimit) {
            grid.rows.resize(before);
            break;
        }
        if (!more) {
            ++linesShown_;
            break;
        }
    }
    leftOut_ = linesShown_ < lines ? LinesBeyondTheLimit(linesShown_, lines, PreviewCellLimit)
                                   : std::string();
    return grid;
}

ExportFace PreviewRenderer::Face() const {
    TFixedFont pen;
    pen.SetName(screen_.Face());
    ExportFace face;
    face.font = pen.ToQFont();
    face.font.setBold(false);
    face.font.setUnderline(false);
    face.cellWidth = face.cellHeight = face.baseline = 0;
    TFixedFont style;
    style.SetName(pen.Name());
    style.SetHeight(pen.Height());
    for (unsigned index = 0; index < 16; ++index) {
        if ((screen_.StylesUsed() >> index & 1u) == 0)
            continue;
        style.SetStyle((index & 1u) != 0, (index & 2u) != 0, (index & 4u) != 0, (index & 8u) != 0);
        const TextMetrics metrics = style.Metrics();
        face.cellWidth = std::max(face.cellWidth, metrics.averageWidth);
        face.cellHeight = std::max(face.cellHeight, metrics.height + metrics.externalLeading);
        face.baseline = std::max(face.baseline, metrics.ascent);
    }
    return face;
}
