#include "console/Screen.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr char32_t ZeroWidthJoiner = 0x200D;

// The letters that flags are made of, two to a flag.
bool IsFlagLetter(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The character of each Windows-1252 byte, looked up for every byte written.
const std::array<char32_t, 256>& CodePage() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> chars{};
        for (std::size_t b = 0; b < chars.size(); ++b)
            chars[b] = cp1252::ToChar(static_cast<unsigned char>(b)).unicode();
        return chars;
    }();
    return table;
}

char CodePageByte(char32_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    return c < 0x10000 ? cp1252::FromChar(QChar(static_cast<char16_t>(c))) : '?';
}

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

Screen::Screen(ScreenHost* host)
    : host_(host) {
    ResizeBuffer();
}

bool Screen::SetCols(int cols) {
    CheckGridSize(consolemsg::SetCols, "Cols", cols, cols, rows_);
    if (cols == cols_)
        return false;
    cols_ = cols;
    Resized();
    return true;
}

bool Screen::SetRows(int rows) {
    CheckGridSize(consolemsg::SetRows, "Rows", rows, cols_, rows);
    if (rows == rows_)
        return false;
    rows_ = rows;
    Resized();
    return true;
}

void Screen::Resized() {
    // A growing grid takes its rows in order, which needs the ring at rest.
    if (Growing())
        ringTop_ = 0;
    ResizeBuffer();
    // The new grid is blank, so where the cursor and the ring stood carries no text; they only
    // have to lie inside it before the next write.
    cursorCol_ = std::min(cursorCol_, cols_ - 1);
    cursorRow_ = std::min(cursorRow_, rows_ - 1);
    ringTop_ = std::min(ringTop_, rows_ - 1);
}

void Screen::ResizeBuffer() {
    if (Growing())
        charGrid_.Sparse(cols_, rows_, U' ');
    else
        charGrid_.Dense(cols_, rows_, U' ');
    marks_.clear();
}

void Screen::SetGrowLimit(long long cells) {
    if (cells < 0 || cells > std::numeric_limits<int>::max()) {
        throw EInvalidGridSize(std::string(consolemsg::SetRows) + ": " + std::to_string(cells) +
                               " cells are more than a console can hold");
    }
    growLimit_ = cells;
    if (Growing())
        rows_ = 1;
    Resized();
    if (host_ != nullptr)
        host_->GridRowsChanged();
}

int Screen::MaxRows() const {
    // Once the ring turns, the grid keeps its rows.
    if (!Growing() || ringTop_ != 0)
        return rows_;
    const long long cells = growLimit_ + SharedCells();
    const long long indexed = std::numeric_limits<int>::max() / cols_;
    return static_cast<int>(std::clamp(cells / cols_, static_cast<long long>(rows_), indexed));
}

void Screen::GrowTo(int rows) {
    if (!Growing())
        return;
    rows = std::min(rows, MaxRows());
    if (rows <= rows_)
        return;
    rows_ = rows;
    RowCountChanged();
    if (host_ != nullptr)
        host_->GridRowsChanged();
}

void Screen::DropRowsFrom(int row) {
    // Once the ring has turned, the grid is full and stays so.
    if (!Growing() || ringTop_ != 0)
        return;
    row = std::max(row, 1);
    if (row >= rows_)
        return;
    rows_ = row;
    RowCountChanged();
    if (host_ != nullptr)
        host_->GridRowsChanged();
}

void Screen::RowCountChanged() {
    charGrid_.SetRows(rows_);
}

void Screen::SetEncoding(TextEncoding encoding) {
    encoding_ = encoding;
    decoder_.Reset();
}

char Screen::CellAt(int col, int row) const {
    return CodePageByte(CharAt(col, row));
}

std::string Screen::RowText(int row) const {
    std::string text(static_cast<std::size_t>(cols_), ' ');
    const char32_t* chars = RowData(0, row);
    for (int c = 0; c < cols_; ++c)
        text[static_cast<std::size_t>(c)] = CodePageByte(chars[c]);
    return text;
}

std::string Screen::RowUtf8(int row) const {
    std::string text;
    for (int c = 0; c < cols_; ++c) {
        const char32_t ch = CharAt(c, row);
        if (ch == WideTail)
            continue;
        utf8::Append(text, ch);
        if (const std::u32string* marks = MarksAt(c, row)) {
            for (const char32_t mark : *marks)
                utf8::Append(text, mark);
        }
    }
    return text;
}

void Screen::DropMarks(int col, int row, int count) {
    while (count > 0) {
        const int n = std::min(cols_ - col, count);
        const int first = CellIndex(col, row);
        // A write of a few cells looks up each; a long one walks the marks once.
        if (static_cast<std::size_t>(n) < marks_.size()) {
            for (int cell = first; cell < first + n; ++cell)
                marks_.erase(cell);
        } else {
            std::erase_if(marks_, [&](const auto& entry) {
                return entry.first >= first && entry.first < first + n;
            });
        }
        count -= n;
        col = 0;
        ++row;
    }
}

void Screen::PutChars(int col, int row, int count, const char32_t* chars) {
    if (!marks_.empty())
        DropMarks(col, row, count);
    // Most writes are a character or a few; a plain copy beats a library call for those.
    std::copy_n(chars, count, WritableRow(row) + col);
}

void Screen::FillCells(int col, int row, int count, char32_t c) {
    if (!marks_.empty())
        DropMarks(col, row, count);
    while (count > 0) {
        const int n = std::min(cols_ - col, count);
        std::fill_n(WritableRow(row) + col, n, c);
        count -= n;
        col = 0;
        ++row;
    }
}

void Screen::WriteText(const char* buffer, std::uint32_t count) {
    int fromCol = cursorCol_;
    int toCol = cursorCol_;
    if (encoding_ == TextEncoding::Utf8)
        WriteUtf8(buffer, count, fromCol, toCol);
    else
        WriteCodePage(buffer, count, fromCol, toCol);
    Changed(fromCol, toCol);
}

// Characters go to the grid through a small buffer, so that a long run costs no allocation.
constexpr std::uint32_t RunChunk = 256;

void Screen::WriteCodePage(const char* buffer, std::uint32_t count, int& fromCol, int& toCol) {
    const std::array<char32_t, 256>& codePage = CodePage();
    char32_t chars[RunChunk];
    while (count > 0) {
        const std::uint32_t columnsLeft =
            std::min({static_cast<std::uint32_t>(cols_ - cursorCol_), count, RunChunk});
        std::uint32_t run = 0;
        while (run < columnsLeft && static_cast<unsigned char>(buffer[run]) >= 0x20) {
            chars[run] = codePage[static_cast<unsigned char>(buffer[run])];
            ++run;
        }
        if (run > 0) {
            PutRun(chars, static_cast<int>(run), fromCol, toCol);
            buffer += run;
            count -= run;
            continue;
        }
        Control(*buffer++, fromCol, toCol);
        --count;
    }
}

void Screen::PutRun(const char32_t* chars, int count, int& fromCol, int& toCol) {
    ReachCursorRow();
    PutChars(cursorCol_, cursorRow_, count, chars);
    cursorCol_ += count;
    toCol = std::max(toCol, cursorCol_);
    if (cursorCol_ >= cols_) {
        // The row is full: wrap now, not when the next character arrives.
        Changed(fromCol, toCol);
        CarriageReturn(fromCol, toCol);
        LineFeed();
    }
}

void Screen::WriteUtf8(const char* buffer, std::uint32_t count, int& fromCol, int& toCol) {
    const auto put = [&](char32_t c) { PutCharacter(c, fromCol, toCol); };
    for (std::uint32_t i = 0; i < count;) {
        const auto byte = static_cast<unsigned char>(buffer[i]);
        if (byte < 0x20) {
            // A control byte ends any sequence it breaks into, and what it joins.
            decoder_.Flush(put);
            joining_ = {};
            Control(static_cast<char>(byte), fromCol, toCol);
            ++i;
            continue;
        }
        if (!decoder_.InSequence() && joining_.kind == Joining::Nothing) {
            const std::uint32_t taken = WritePlainRun({buffer + i, count - i}, fromCol, toCol);
            if (taken > 0) {
                i += taken;
                continue;
            }
        }
        decoder_.Feed(byte, put);
        ++i;
    }
}

std::uint32_t Screen::WritePlainRun(std::string_view bytes, int& fromCol, int& toCol) {
    char32_t chars[RunChunk];
    const auto columnsLeft = std::min(static_cast<std::uint32_t>(cols_ - cursorCol_), RunChunk);
    std::uint32_t run = 0;
    std::size_t at = 0;
    // Art repeats a character cell after cell: its bytes again are that character again, known
    // to take a cell of its own.
    std::string_view same;
    while (run < columnsLeft && at < bytes.size() &&
           static_cast<unsigned char>(bytes[at]) >= 0x20) {
        if (!same.empty() && bytes.compare(at, same.size(), same) == 0) {
            chars[run] = chars[run - 1];
            ++run;
            at += same.size();
            continue;
        }
        const utf8::Decoded next = utf8::DecodeAt(bytes, at);
        // Anything that joins, widens or breaks takes the way of one character at a time.
        if (!next.valid || utf8::CellWidth(next.character) != 1 || IsFlagLetter(next.character))
            break;
        chars[run++] = next.character;
        same = bytes.substr(at, static_cast<std::size_t>(next.length));
        at += static_cast<std::size_t>(next.length);
    }
    if (run > 0)
        PutRun(chars, static_cast<int>(run), fromCol, toCol);
    return static_cast<std::uint32_t>(at);
}

void Screen::PutCharacter(char32_t c, int& fromCol, int& toCol) {
    const Joining::Kind joins =
        joining_.col == cursorCol_ && joining_.row == cursorRow_ ? joining_.kind : Joining::Nothing;
    joining_ = {};
    int width = utf8::CellWidth(c);
    // An emoji sequence joined by U+200D takes the place of its first character.
    if (width == 0 || joins == Joining::AfterJoiner) {
        AttachMark(c);
        if (c == ZeroWidthJoiner)
            joining_ = {Joining::AfterJoiner, cursorCol_, cursorRow_};
        return;
    }
    if (joins == Joining::AfterFlagLetter && IsFlagLetter(c)) {
        // The second letter of a flag joins the first, and the flag takes two cells.
        AttachMark(c);
        PutChars(cursorCol_, cursorRow_, 1, &WideTail);
        ++cursorCol_;
        toCol = std::max(toCol, cursorCol_);
        if (cursorCol_ >= cols_) {
            Changed(fromCol, toCol);
            CarriageReturn(fromCol, toCol);
            LineFeed();
        }
        return;
    }
    ReachCursorRow();
    if (width == 2 && cols_ < 2) {
        c = utf8::Replacement;
        width = 1;
    }
    if (width == 2 && cursorCol_ == cols_ - 1) {
        // A wide character never straddles two rows: the last column stays blank.
        FillCells(cursorCol_, cursorRow_, 1, U' ');
        toCol = cols_;
        Changed(fromCol, toCol);
        CarriageReturn(fromCol, toCol);
        LineFeed();
        ReachCursorRow();
    }
    const char32_t cells[2] = {c, WideTail};
    PutChars(cursorCol_, cursorRow_, width, cells);
    cursorCol_ += width;
    toCol = std::max(toCol, cursorCol_);
    // A flag letter in the last column has no room to widen: it stays a letter of its own.
    if (width == 1 && IsFlagLetter(c) && cursorCol_ < cols_)
        joining_ = {Joining::AfterFlagLetter, cursorCol_, cursorRow_};
    if (cursorCol_ >= cols_) {
        Changed(fromCol, toCol);
        CarriageReturn(fromCol, toCol);
        LineFeed();
    }
}

void Screen::AttachMark(char32_t mark) {
    int col = cursorCol_ - 1;
    int row = cursorRow_;
    if (col < 0) {
        // The character before it wrapped the row.
        if (row == 0)
            return;
        col = cols_ - 1;
        --row;
    }
    GrowTo(row + 1);
    if (col > 0 && CharAt(col, row) == WideTail)
        --col;
    std::u32string& marks = marks_[CellIndex(col, row)];
    if (marks.size() < MarksPerCell)
        marks += mark;
    if (host_ != nullptr)
        host_->CellsChanged(row, col, col + 1);
}

void Screen::Control(char control, int& fromCol, int& toCol) {
    switch (control) {
    case '\a':
        if (host_ != nullptr)
            host_->Bell();
        break;
    case '\b':
        if (cursorCol_ > 0) {
            ReachCursorRow();
            --cursorCol_;
            FillCells(cursorCol_, cursorRow_, 1, U' ');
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

void Screen::CarriageReturn(int& fromCol, int& toCol) {
    cursorCol_ = 0;
    fromCol = toCol = 0;
}

void Screen::LineFeed() {
    // The row a line break leaves belongs to the text, whether it holds a character or not.
    ReachCursorRow();
    ++cursorRow_;
    if (Growing() && ringTop_ == 0)
        RowsLeft(cursorRow_);
    if (cursorRow_ < MaxRows())
        return;
    cursorRow_ = rows_ - 1;
    if (++ringTop_ == rows_)
        ringTop_ = 0;
    FillCells(0, cursorRow_, cols_, U' ');
    if (host_ != nullptr)
        host_->RowsScrolled(1);
}

void Screen::Clear() {
    cursorCol_ = cursorRow_ = 0;
    if (!Growing()) {
        FillCells(0, 0, cols_ * rows_, U' ');
        return;
    }
    rows_ = 1;
    Resized();
    if (host_ != nullptr)
        host_->GridRowsChanged();
}

void Screen::SetCursor(int col, int row) {
    cursorCol_ = std::clamp(col, 0, cols_ - 1);
    cursorRow_ = std::clamp(row, 0, MaxRows() - 1);
}

void Screen::MoveRows(int from, int to, int count) {
    const RowMove move(from, to, count);
    const auto cols = static_cast<std::size_t>(cols_);
    move.InOrder([&](int i) { std::copy_n(RowData(0, from + i), cols, WritableRow(to + i)); });
    for (int row = move.LeftFrom; row < move.LeftTo; ++row)
        std::fill_n(WritableRow(row), cols, U' ');
    if (marks_.empty())
        return;
    // Marks go with their cells: those of the moved rows to the same cells of their new rows;
    // the rows covered and the rows left have none.
    std::unordered_map<int, std::u32string> moved;
    for (int i = 0; i < count; ++i) {
        for (int col = 0; col < cols_; ++col) {
            const auto found = marks_.find(CellIndex(col, from + i));
            if (found != marks_.end())
                moved.emplace(CellIndex(col, to + i), std::move(found->second));
        }
    }
    DropMarks(0, from, cols_ * count);
    DropMarks(0, to, cols_ * count);
    marks_.merge(moved);
}

RowMove::RowMove(int from, int to, int count)
    : From(from)
    , To(to)
    , Count(count)
    , CoveredFrom(to > from ? std::max(to, from + count) : to)
    , CoveredTo(to > from ? to + count : std::min(from, to + count))
    , LeftFrom(to > from ? from : std::max(from, to + count))
    , LeftTo(to > from ? std::min(to, from + count) : from + count) {}
