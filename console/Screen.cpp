#include "console/Screen.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A grid holds at least one cell, and no more than an int can index.
void CheckGridSize(const char* setter, const char* property, int value, int cols, int rows) {
    if (value < 1) {
        throw EInvalidGridSize(std::string(setter) + ": " + property + " must be at least 1, not " +
                               std::to_string(value));
    }
    if (static_cast<std::int64_t>(cols) * rows > std::numeric_limits<int>::max()) {
        throw EInvalidGridSize(std::string(setter) + ": " + std::to_string(cols) + " x " +
                               std::to_string(rows) + " cells are more than a console can hold");
    }
}

} // namespace

TScreen::TScreen(TScreenHost* host)
    : host_(host) {
    ResizeBuffer();
}

bool TScreen::SetCols(int cols) {
    CheckGridSize(consolemsg::SetCols, "Cols", cols, cols, rows_);
    if (cols == cols_)
        return false;
    cols_ = cols;
    Resized();
    return true;
}

bool TScreen::SetRows(int rows) {
    CheckGridSize(consolemsg::SetRows, "Rows", rows, cols_, rows);
    if (rows == rows_)
        return false;
    rows_ = rows;
    Resized();
    return true;
}

void TScreen::Resized() {
    ResizeBuffer();
    // The new grid is blank, so where the cursor and the ring stood carries no text; they only
    // have to lie inside it before the next write.
    cursorCol_ = std::min(cursorCol_, cols_ - 1);
    cursorRow_ = std::min(cursorRow_, rows_ - 1);
    ringTop_ = std::min(ringTop_, rows_ - 1);
}

void TScreen::ResizeBuffer() {
    charGrid_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), ' ');
}

std::string TScreen::RowText(int row) const {
    return std::string(RowData(0, row), static_cast<std::size_t>(cols_));
}

void TScreen::PutChars(int col, int row, int count, const char* chars) {
    // Most writes are a character or a few; a plain copy beats a library call for those.
    std::copy_n(chars, count, &CellAt(col, row));
}

void TScreen::FillCells(int col, int row, int count, char c) {
    while (count > 0) {
        const int n = std::min(cols_ - col, count);
        std::memset(&CellAt(col, row), c, static_cast<std::size_t>(n));
        count -= n;
        col = 0;
        ++row;
    }
}

void TScreen::WriteText(const char* buffer, std::uint32_t count) {
    int fromCol = cursorCol_;
    int toCol = cursorCol_;
    while (count > 0) {
        const std::uint32_t room = std::min(static_cast<std::uint32_t>(cols_ - cursorCol_), count);
        std::uint32_t run = 0;
        while (run < room && static_cast<unsigned char>(buffer[run]) >= 0x20)
            ++run;
        if (run > 0) {
            PutChars(cursorCol_, cursorRow_, static_cast<int>(run), buffer);
            cursorCol_ += static_cast<int>(run);
            buffer += run;
            count -= run;
            toCol = std::max(toCol, cursorCol_);
            if (run == room && cursorCol_ >= cols_) {
                // The row is full: wrap now, not when the next character arrives.
                Changed(fromCol, toCol);
                CarriageReturn(fromCol, toCol);
                LineFeed();
            }
            continue;
        }
        const char control = *buffer++;
        --count;
        switch (control) {
        case '\a':
            if (host_ != nullptr)
                host_->Bell();
            break;
        case '\b':
            if (cursorCol_ > 0) {
                --cursorCol_;
                FillCells(cursorCol_, cursorRow_, 1, ' ');
                fromCol = std::min(fromCol, cursorCol_);
            }
            break;
        case '\n':
            Changed(fromCol, toCol);
            if (lineBreak_ == TConsoleLineBreak::LF)
                CarriageReturn(fromCol, toCol);
            LineFeed();
            break;
        case '\r':
            Changed(fromCol, toCol);
            CarriageReturn(fromCol, toCol);
            if (lineBreak_ == TConsoleLineBreak::CR)
                LineFeed();
            break;
        default:
            break;
        }
    }
    Changed(fromCol, toCol);
}

void TScreen::CarriageReturn(int& fromCol, int& toCol) {
    cursorCol_ = 0;
    fromCol = toCol = 0;
}

void TScreen::LineFeed() {
    if (++cursorRow_ < rows_)
        return;
    cursorRow_ = rows_ - 1;
    if (++ringTop_ == rows_)
        ringTop_ = 0;
    FillCells(0, cursorRow_, cols_, ' ');
    if (host_ != nullptr)
        host_->RowsScrolled(1);
}

void TScreen::Clear() {
    FillCells(0, 0, cols_ * rows_, ' ');
    cursorCol_ = cursorRow_ = 0;
}

void TScreen::SetCursor(int col, int row) {
    cursorCol_ = std::clamp(col, 0, cols_ - 1);
    cursorRow_ = std::clamp(row, 0, rows_ - 1);
}

void TScreen::MoveRows(int from, int to, int count) {
    const TRowMove move(from, to, count);
    const auto cols = static_cast<std::size_t>(cols_);
    move.InOrder([&](int i) { std::copy_n(RowData(0, from + i), cols, &CellAt(0, to + i)); });
    for (int row = move.LeftFrom; row < move.LeftTo; ++row)
        std::fill_n(&CellAt(0, row), cols, ' ');
}

TRowMove::TRowMove(int from, int to, int count)
    : From(from)
    , To(to)
    , Count(count)
    , CoveredFrom(to > from ? std::max(to, from + count) : to)
    , CoveredTo(to > from ? to + count : std::min(from, to + count))
    , LeftFrom(to > from ? from : std::max(from, to + count))
    , LeftTo(to > from ? std::min(to, from + count) : from + count) {}
