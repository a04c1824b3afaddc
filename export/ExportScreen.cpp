/*
 * Records the colours and style of each cell next to the characters the base screen keeps, and
 * copies both into an export grid. Setting a colour or style only changes the pen; PenLook turns
 * the pen into an index when cells are next written, and SetLooks stores that index. Each override
 * that writes or moves characters does the same to lookGrid_, so the two must stay in step.
 * AppendWrittenRows finally resolves the indexes into the colours and flags of export cells.
 */
#include "export/ExportScreen.h"

#include <algorithm>

namespace {

// A ColorValue has red in its lowest byte: 0x332211 gives red 0x11, green 0x22 and blue 0x33.
QRgb ToRgb(ColorValue color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                static_cast<int>(color >> 16 & 0xFF));
}

// Copies the colours and style alone: the cells of a run share them, not their characters.
void TakeLook(ExportCell& cell, const ExportCell& look) {
    cell.fore = look.fore;
    cell.back = look.back;
    cell.bold = look.bold;
    cell.underline = look.underline;
    cell.italic = look.italic;
    cell.strike = look.strike;
    cell.written = look.written;
}

} // namespace

ExportScreen::ExportScreen() {
    // A virtual call made while the base class is being constructed can't reach this class's
    // override, so the look grid gets its first size here.
    ResizeBuffer();
}

void ExportScreen::SetColors(ColorValue fore, ColorValue back) {
    if (pen_.fore == fore && pen_.back == back)
        return;
    pen_.fore = fore;
    pen_.back = back;
    penLook_ = -1;
}

void ExportScreen::SetStyle(bool bold, bool underline, bool italic, bool strikeOut) {
    const unsigned style =
        (bold ? 1u : 0u) | (underline ? 2u : 0u) | (italic ? 4u : 0u) | (strikeOut ? 8u : 0u);
    // Bold and italic make style 1 + 4 = 5 and so set bit 5. This comes before the early return
    // because ForgetStylesUsed leaves the pen alone: a style set again unchanged must still be
    // noted.
    stylesUsed_ |= 1u << style;
    if (pen_.style == style)
        return;
    pen_.style = style;
    penLook_ = -1;
}

void ExportScreen::Restart(const QString& face, TextEncoding encoding) {
    Clear();
    SetEncoding(encoding);
    face_ = face;
}

// Art goes back and forth between a few looks: the last few are taken again, so that the looks
// of a line grow with the looks it has rather than with each change.
std::int32_t ExportScreen::PenLook() {
    // With six looks, indexes 2 to 5 are searched. If none matches, found is the end and the index
    // is 6, the place the pen takes when it is added; it is worked out first because push_back may
    // invalidate the iterators. An older equal look isn't found, so the same look can appear under
    // two indexes.
    if (penLook_ < 0) {
        constexpr std::ptrdiff_t Recent = 4;
        const auto from = looks_.end() - std::min<std::ptrdiff_t>(std::ssize(looks_), Recent);
        const auto found = std::find(from, looks_.end(), pen_);
        penLook_ = static_cast<std::int32_t>(found - looks_.begin());
        if (found == looks_.end())
            looks_.push_back(pen_);
    }
    return penLook_;
}

void ExportScreen::ResizeBuffer() {
    Screen::ResizeBuffer();
    // The old indexes lose their meaning here. With the list empty, PenLook adds the pen as index
    // 0 for the new grid.
    looks_.clear();
    penLook_ = -1;
    // An export's screen is sized for each line and never grows: one block holds its rows.
    lookGrid_.Dense(Cols(), Rows(), PenLook());
}

// The range runs on from the end of one row to the start of the next. On 80 columns, 100 cells
// from column 70 take 10, 80 and 10 cells in three rows. The caller must keep the range within the
// screen.
void ExportScreen::SetLooks(int col, int row, int count) {
    const std::int32_t look = PenLook();
    while (count > 0) {
        const int n = std::min(Cols() - col, count);
        std::fill_n(lookGrid_.WritableRow(PhysicalRow(row)) + col, n, look);
        count -= n;
        col = 0;
        ++row;
    }
}

void ExportScreen::PutChars(int col, int row, int count, const char32_t* chars) {
    SetLooks(col, row, count);
    Screen::PutChars(col, row, count, chars);
}

void ExportScreen::FillCells(int col, int row, int count, char32_t c) {
    // A grid blanked whole holds none of the looks written before.
    if (col == 0 && row == 0 && count == Cols() * Rows()) {
        // Only a fill of the whole grid may drop the looks, because after a smaller one other
        // cells would still hold old indexes. It has to come before SetLooks, which adds the pen
        // again as index 0 and writes that to every cell.
        looks_.clear();
        penLook_ = -1;
    }
    SetLooks(col, row, count);
    Screen::FillCells(col, row, count, c);
}

void ExportScreen::MoveRows(int from, int to, int count) {
    const RowMove move(from, to, count);
    const auto cols = static_cast<std::size_t>(Cols());
    move.InOrder([&](int i) {
        std::copy_n(lookGrid_.Row(PhysicalRow(from + i)), cols,
                    lookGrid_.WritableRow(PhysicalRow(to + i)));
    });
    // Rows the move leaves behind take the pen's look.
    for (int row = move.LeftFrom; row < move.LeftTo; ++row)
        SetLooks(0, row, Cols());
    Screen::MoveRows(from, to, count);
}

long long ExportScreen::AppendWrittenRows(int rowCount, int firstCol, ColorValue unwrittenMark,
                                          ExportGrid& grid) const {
    const int cols = Cols();
    const bool marked = HasMarks();
    const auto lookOf = [&](std::int32_t index) {
        const Look& look = looks_[static_cast<std::size_t>(index)];
        ExportCell cell;
        // The background alone decides whether a cell was written, so a space written in a real
        // colour is kept.
        cell.written = look.back != unwrittenMark;
        if (!cell.written) {
            cell.fore = grid.blankFore;
            cell.back = grid.blankBack;
            return cell;
        }
        cell.fore = ToRgb(look.fore);
        cell.back = ToRgb(look.back);
        cell.bold = (look.style & 1u) != 0;
        cell.underline = (look.style & 2u) != 0;
        cell.italic = (look.style & 4u) != 0;
        cell.strike = (look.style & 8u) != 0;
        return cell;
    };
    long long cells = 0;
    for (int r = 0; r < rowCount; ++r) {
        const char32_t* chars = RowData(0, r);
        const std::int32_t* cellLooks = lookGrid_.Row(PhysicalRow(r));
        // With 80 columns, firstCol 10 and the last written cell in column 29, end stops at 30 and
        // the row holds 20 cells. A row with nothing written from firstCol on gets none, but is
        // still added, so row numbers stay aligned.
        int end = cols;
        while (end > firstCol &&
               looks_[static_cast<std::size_t>(cellLooks[end - 1])].back == unwrittenMark)
            --end;
        // Only the written cells are kept: art may have a million empty lines.
        ExportRows::Row row(static_cast<std::size_t>(std::max(end - firstCol, 0)));
        // Neighbouring cells mostly share their look: it is made once for each run of them.
        std::int32_t lookIndex = -1;
        ExportCell look;
        for (int c = firstCol; c < end; ++c) {
            // No look has index -1, so the first cell always builds its look.
            if (cellLooks[c] != lookIndex) {
                lookIndex = cellLooks[c];
                look = lookOf(lookIndex);
            }
            ExportCell& cell = row[static_cast<std::size_t>(c - firstCol)];
            TakeLook(cell, look);
            cell.character = chars[c];
            // The second half of a wide character becomes a blank of width 0, and the cell before
            // it gets width 2. The check for a following tail is bounded by cols, not end, so it
            // can see a tail just past the last written cell without reading beyond the row.
            if (cell.character == Screen::WideTail) {
                cell.character = U' ';
                cell.width = 0;
            } else if (c + 1 < cols && chars[c + 1] == Screen::WideTail) {
                cell.width = 2;
            }
            if (!marked)
                continue;
            if (const std::u32string* marks = MarksAt(c, r))
                cell.marks = *marks;
        }
        // Counted before the move, which leaves row without its cells.
        cells += static_cast<long long>(row.size());
        grid.rows.push_back(std::move(row));
    }
    return cells;
}

// The blank colours have to be in the grid before rows are appended, since AppendWrittenRows
// copies them into unwritten cells.
ExportGrid BlankGrid(const DefaultColours& blank) {
    ExportGrid grid;
    grid.blankFore = ToRgb(blank.fore);
    grid.blankBack = ToRgb(blank.back);
    return grid;
}
