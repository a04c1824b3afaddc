#pragma once

#include "console/ConsoleTypes.h"
#include "console/RowStore.h"
#include "model/TextEncoding.h"
#include "model/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A block of rows [From, From + Count) moving to start at row To: the rows it covers without
// coming from them, and the rows it leaves without covering them.
struct RowMove {
    RowMove(int from, int to, int count);

    // Calls move(i) for each row i of the block, the far end first, so that no row is
    // overwritten before it has moved.
    template <typename Move> void InOrder(Move move) const {
        if (To > From) {
            for (int i = Count - 1; i >= 0; --i)
                move(i);
        } else {
            for (int i = 0; i < Count; ++i)
                move(i);
        }
    }

    int From, To, Count;
    int CoveredFrom, CoveredTo;
    int LeftFrom, LeftTo;
};

// What a screen tells whoever shows it. Both come in grid rows as they are at the moment of
// the call.
class ScreenHost {
public:
    // Columns [fromCol, toCol) of the cursor's row were written.
    virtual void CellsChanged(int row, int fromCol, int toCol) = 0;
    // The ring turned: every row moved up by this many, and as many blank rows came in below.
    virtual void RowsScrolled(int rows) = 0;
    virtual void Bell() = 0;
    // A growing grid took or dropped rows at its end.
    virtual void GridRowsChanged() {}

protected:
    ~ScreenHost() = default;
};

// A grid of Cols x Rows character cells, kept like a terminal screen: text written to it is
// stored at the cursor, wraps the moment the last column is written, and turns the grid like a
// ring below the last row. It knows nothing of windows; a host hears what changed.
//
// A growing grid instead holds the rows written so far: its rows end with the last row that took
// a character or a line break, the cursor may stand below them, and the grid takes rows as text
// reaches them, up to a limit of cells stored; only there does the ring turn. Its memory follows
// the rows written: rows holding nothing but a line break take none, and rows the cursor has left
// share their cells with equal rows before them.
//
// A cell holds a character. The bytes written are read in the screen's encoding: Windows-1252
// gives each byte a cell; UTF-8 gives each character one cell, or two for a wide character (the
// second holding WideTail), and a combining mark joins the cell of the character before it. So
// does a character after U+200D, which joins emoji into one, and the second letter of a flag,
// which makes the flag's cell wide.
class Screen {
public:
    // The right half of a wide character.
    static constexpr char32_t WideTail = 0x110000;
    // Marks beyond this many on one cell are dropped: they would only pile up ink.
    static constexpr std::size_t MarksPerCell = 8;

    explicit Screen(ScreenHost* host = nullptr);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void SetHost(ScreenHost* host) { host_ = host; }

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    // Both refuse a grid without cells or beyond an index, and leave everything as it was; on
    // a change the grid comes back blank with the cursor and the ring inside. True on a change.
    bool SetCols(int cols);
    bool SetRows(int rows);
    // A grid that grows while it stores up to this many cells; 0 keeps the grid at the rows it
    // is given. Either way the grid comes back blank.
    void SetGrowLimit(long long cells);
    // The rows the grid may reach before the ring turns: as many as the limit holds, and as many
    // more as the cells that shared rows take no memory for.
    int MaxRows() const;
    // What the grid was given to hold: its rows, or a growing grid's limit of cells. Unlike
    // MaxRows it stays as it is while rows come to share their storage or stop sharing it.
    long long Capacity() const { return Growing() ? growLimit_ : rows_; }
    // A growing grid takes rows up to this many, within its limit; another keeps its rows.
    void GrowTo(int rows);
    // A growing grid drops the rows from this one on, keeping one at least; they must be blank.
    void DropRowsFrom(int row);
    TConsoleLineBreak LineBreak() const { return lineBreak_; }
    void SetLineBreak(TConsoleLineBreak lineBreak) { lineBreak_ = lineBreak; }

    TextEncoding Encoding() const { return encoding_; }
    void SetEncoding(TextEncoding encoding);

    char32_t CharAt(int col, int row) const { return RowData(0, row)[col]; }
    // The cell's character as a Windows-1252 byte; "?" for one outside the code page.
    char CellAt(int col, int row) const;
    const char32_t* RowData(int col, int row) const {
        return charGrid_.Row(PhysicalRow(row)) + col;
    }
    // A row as Windows-1252 bytes, one a cell.
    std::string RowText(int row) const;
    // A row as UTF-8, each cell's character with its marks; the right halves of wide
    // characters add nothing.
    std::string RowUtf8(int row) const;
    // The combining marks that joined a cell, or nullptr.
    const std::u32string* MarksAt(int col, int row) const {
        if (marks_.empty())
            return nullptr;
        const auto found = marks_.find(CellIndex(col, row));
        return found == marks_.end() ? nullptr : &found->second;
    }
    bool HasMarks() const { return !marks_.empty(); }
    int CursorCol() const { return cursorCol_; }
    int CursorRow() const { return cursorRow_; }
    int RingTop() const { return ringTop_; }

    // Stores printable bytes at the cursor and carries out BEL, BS, LF and CR; other control
    // bytes are dropped.
    void WriteText(const char* buffer, std::uint32_t count);
    // Blanks every cell and brings the cursor home; the ring stays where it is. A growing grid
    // goes back to one row.
    void Clear();
    // What is written next goes to this cell.
    void SetCursor(int col, int row);
    // Rows [from, from + count) move to start at row `to`, inside the grid; the rows they leave
    // and do not cover come back blank.
    virtual void MoveRows(int from, int to, int count);

    virtual void PutChars(int col, int row, int count, const char32_t* chars);
    // Runs on to the next rows past the last column.
    virtual void FillCells(int col, int row, int count, char32_t c);

    int CellIndex(int col, int row) const { return col + PhysicalRow(row) * cols_; }
    // The stored row that holds a row of the grid.
    int PhysicalRow(int row) const {
        const int ringRow = row + ringTop_;
        return ringRow >= rows_ ? ringRow - rows_ : ringRow;
    }

protected:
    // Builds a blank grid of the current size, sparse when it grows; a derived screen builds its
    // own storage in its constructor, which is when this reaches it.
    virtual void ResizeBuffer();
    // The grid took or dropped rows at its end, and the ring stands at 0.
    virtual void RowCountChanged();
    // The cursor went down to this row of a growing grid, leaving the rows above it done with.
    virtual void RowsLeft(int row) { charGrid_.Finished(row); }
    // The cells that shared rows take no memory for.
    virtual long long SharedCells() const { return charGrid_.SharedCells(); }
    bool Growing() const { return growLimit_ > 0; }
    char32_t* WritableRow(int row) { return charGrid_.WritableRow(PhysicalRow(row)); }

    RowStore<char32_t> charGrid_;

private:
    void Resized();
    void Changed(int fromCol, int toCol) {
        if (host_ != nullptr && toCol > fromCol)
            host_->CellsChanged(cursorRow_, fromCol, toCol);
    }
    void CarriageReturn(int& fromCol, int& toCol);
    void LineFeed();
    void Control(char control, int& fromCol, int& toCol);
    void WriteCodePage(const char* buffer, std::uint32_t count, int& fromCol, int& toCol);
    void WriteUtf8(const char* buffer, std::uint32_t count, int& fromCol, int& toCol);
    // Writes the characters at the start of the bytes that each take one cell of their own and
    // join nothing, as far as the cursor's row goes; returns the bytes taken.
    std::uint32_t WritePlainRun(std::string_view bytes, int& fromCol, int& toCol);
    // Characters of one cell each at the cursor, which wraps when they fill its row.
    void PutRun(const char32_t* chars, int count, int& fromCol, int& toCol);
    void PutCharacter(char32_t c, int& fromCol, int& toCol);
    void AttachMark(char32_t mark);
    void DropMarks(int col, int row, int count);
    // The cursor's row is about to be written: a growing grid takes the rows up to it.
    void ReachCursorRow() {
        if (cursorRow_ >= rows_)
            GrowTo(cursorRow_ + 1);
    }

    ScreenHost* host_;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    utf8::StreamDecoder decoder_;
    // Combining marks by the grid index of the cell they joined; most screens have none.
    std::unordered_map<int, std::u32string> marks_;
    // What the character written last lets the next one join, while the cursor stays where it
    // left it: after U+200D any character joins the cell before the cursor, as a mark does; after
    // a flag letter alone, a second one joins it.
    struct Joining {
        enum Kind { Nothing, AfterJoiner, AfterFlagLetter } kind = Nothing;
        int col = -1;
        int row = -1;
    } joining_;
    int cols_ = 80;
    int rows_ = 25;
    long long growLimit_ = 0;
    TConsoleLineBreak lineBreak_ = TConsoleLineBreak::CRLF;
    int ringTop_ = 0;
    int cursorCol_ = 0;
    int cursorRow_ = 0;
};
