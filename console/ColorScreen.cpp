/*
 * Every write runs the same way: the pen is interned to an index, that index goes into the cells'
 * attribute entries, and then the base class writes the characters. The table's counts must equal
 * the number of stored cells that hold each index, plus the one count kept for rows not stored. So
 * each change of an entry has to be matched by a change of counts, with the new references added
 * before the old ones go. Reading a row stores nothing, while taking a writable entry may store a
 * block and count it.
 */
#include "console/ColorScreen.h"

#include <algorithm>

// pen_ can bind to the object in ownPen_ because ownPen_ is declared first and so is built first.
ColorScreen::ColorScreen()
    : ownPen_(std::make_unique<TFixedFont>())
    , pen_(*ownPen_) {
    ResizeBuffer();
}

ColorScreen::ColorScreen(TFixedFont& pen, ScreenHost* host)
    : ScreenTarget(host)
    , pen_(pen) {
    ResizeBuffer();
}

void ColorScreen::SetColors(ColorValue fore, ColorValue back) {
    if (pen_.BkColor() != back)
        pen_.SetBkColor(back);
    if (pen_.Color() != fore)
        pen_.SetColor(fore);
}

void ColorScreen::SetStyle(bool bold, bool underline, bool italic, bool strikeOut) {
    if (pen_.Bold() != bold || pen_.Underline() != underline || pen_.Italic() != italic ||
        pen_.StrikeOut() != strikeOut)
        pen_.SetStyle(bold, underline, italic, strikeOut);
}

void ColorScreen::Restart(const QString& face, TextEncoding encoding) {
    Clear();
    SetEncoding(encoding);
    pen_.SetName(face);
}

void ColorScreen::ResizeBuffer() {
    Screen::ResizeBuffer();
    // Clearing the table makes the indexes in the old grid meaningless, so both branches below
    // fill the grid again from the pen's new index.
    attrs_.Clear();
    const int attr = attrs_.Intern(pen_);
    if (Growing()) {
        attrGrid_.Sparse(Cols(), Rows(), attr);
        attrs_.ChangeRefs(attr, 1);
        return;
    }
    attrGrid_.Dense(Cols(), Rows(), attr);
    attrs_.ChangeRefs(attr, static_cast<std::int32_t>(attrGrid_.BlockCells()));
}

void ColorScreen::RowCountChanged() {
    Screen::RowCountChanged();
    attrGrid_.SetRows(Rows());
}

void ColorScreen::RowsLeft(int row) {
    Screen::RowsLeft(row);
    attrGrid_.Finished(row);
}

long long ColorScreen::SharedCells() const {
    return std::min(Screen::SharedCells(), attrGrid_.SharedCells());
}

// The block is counted while it still reads as not stored. A later call finds it stored and adds
// nothing, so a block is counted once.
std::int32_t* ColorScreen::WritableAttrRow(int row) {
    const int stored = PhysicalRow(row);
    if (!attrGrid_.Stored(stored)) {
        // A new block comes blank, in the attribute that rows not stored read as.
        attrs_.ChangeRefs(attrGrid_.Row(stored)[0],
                          static_cast<std::int32_t>(attrGrid_.BlockCells()));
    }
    return attrGrid_.WritableRow(stored);
}

void ColorScreen::PutChars(int col, int row, int count, const char32_t* chars) {
    // An empty write leaves before the pen is interned, so no attribute enters the table for the
    // sake of zero cells.
    if (count == 0)
        return;
    SetCellAttrs(col, row, count);
    Screen::PutChars(col, row, count, chars);
}

void ColorScreen::FillCells(int col, int row, int count, char32_t c) {
    if (count == 0)
        return;
    SetCellAttrs(col, row, count);
    Screen::FillCells(col, row, count, c);
}

void ColorScreen::SetCellAttrs(int col, int row, int count) {
    const int attr = attrs_.Intern(pen_);
    if (count == 1) {
        // The common case of one character: no run to walk.
        std::int32_t& entry = AttrCellAt(col, row);
        // A copy is needed, since entry refers to the cell itself and is overwritten before the
        // old reference is released.
        const std::int32_t old = entry;
        if (old == attr)
            return;
        attrs_.ChangeRefs(attr, 1);
        entry = attr;
        attrs_.ChangeRefs(old, -1);
        return;
    }
    // Added before the old references go, so an attribute that replaces itself never drops to 0.
    attrs_.ChangeRefs(attr, count);
    // A run may go on past the end of its row. With 80 columns, 5 cells from column 78 are taken
    // as 2 on this row and 3 from column 0 of the next.
    while (count > 0) {
        const int n = std::min(Cols() - col, count);
        ReplaceAttrRun(attr, &AttrCellAt(col, row), n);
        count -= n;
        col = 0;
        ++row;
    }
}

// Releases old references a stretch at a time: writing 7 over 3, 3, 5 takes two from 3 and one
// from 5. Entries that already hold attr are released too, which balances the count the caller
// added for them.
void ColorScreen::ReplaceAttrRun(std::int32_t attr, std::int32_t* entries, int n) {
    while (n > 0) {
        const std::int32_t old = entries[0];
        int length = 0;
        while (length < n && entries[length] == old)
            entries[length++] = attr;
        attrs_.ChangeRefs(old, -length);
        entries += length;
        n -= length;
    }
}

void ColorScreen::MoveRows(int from, int to, int count) {
    // The rows the block covers lose their cells; the rows it leaves take the pen, which is
    // counted first, so that it never drops out of the table on the way.
    const RowMove move(from, to, count);
    // Every row the move reads or writes is stored first, so that each is counted.
    for (int row = std::min(from, to); row < std::max(from, to) + count; ++row)
        WritableAttrRow(row);
    const int pen = attrs_.Intern(pen_);
    if (move.LeftTo > move.LeftFrom)
        attrs_.ChangeRefs(pen, (move.LeftTo - move.LeftFrom) * Cols());
    // This must come before the copy, which overwrites the entries read here. The copied indexes
    // need no counting, as the references of a moved row go with it.
    for (int row = move.CoveredFrom; row < move.CoveredTo; ++row) {
        const std::int32_t* entries = AttrRowData(0, row);
        for (int col = 0; col < Cols();) {
            int length = 1;
            while (col + length < Cols() && entries[col + length] == entries[col])
                ++length;
            attrs_.ChangeRefs(entries[col], -length);
            col += length;
        }
    }
    const auto cols = static_cast<std::size_t>(Cols());
    move.InOrder(
        [&](int i) { std::copy_n(AttrRowData(0, from + i), cols, &AttrCellAt(0, to + i)); });
    for (int row = move.LeftFrom; row < move.LeftTo; ++row)
        std::fill_n(&AttrCellAt(0, row), cols, pen);
    Screen::MoveRows(from, to, count);
}
