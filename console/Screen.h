#pragma once

#include "console/ConsoleTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// A block of rows [From, From + Count) moving to start at row To: the rows it covers without
// coming from them, and the rows it leaves without covering them.
struct TRowMove {
    TRowMove(int from, int to, int count);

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
class TScreenHost {
public:
    // Columns [fromCol, toCol) of the cursor's row were written.
    virtual void CellsChanged(int row, int fromCol, int toCol) = 0;
    // The ring turned: every row moved up by this many, and as many blank rows came in below.
    virtual void RowsScrolled(int rows) = 0;
    virtual void Bell() = 0;

protected:
    ~TScreenHost() = default;
};

// A grid of Cols x Rows character cells, kept like a terminal screen: text written to it is
// stored at the cursor, wraps the moment the last column is written, and turns the grid like a
// ring below the last row. It knows nothing of windows; a host hears what changed.
class TScreen {
public:
    explicit TScreen(TScreenHost* host = nullptr);
    virtual ~TScreen() = default;
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    void SetHost(TScreenHost* host) { host_ = host; }

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    // Both refuse a grid without cells or beyond an index, and leave everything as it was; on
    // a change the grid comes back blank with the cursor and the ring inside. True on a change.
    bool SetCols(int cols);
    bool SetRows(int rows);
    TConsoleLineBreak LineBreak() const { return lineBreak_; }
    void SetLineBreak(TConsoleLineBreak lineBreak) { lineBreak_ = lineBreak; }

    char& CellAt(int col, int row) { return charGrid_[CellIndex(col, row)]; }
    char CellAt(int col, int row) const { return charGrid_[CellIndex(col, row)]; }
    const char* RowData(int col, int row) const { return &charGrid_[CellIndex(col, row)]; }
    std::string RowText(int row) const;
    int CursorCol() const { return cursorCol_; }
    int CursorRow() const { return cursorRow_; }
    int RingTop() const { return ringTop_; }

    // Stores printable bytes at the cursor and carries out BEL, BS, LF and CR; other control
    // bytes are dropped.
    void WriteText(const char* buffer, std::uint32_t count);
    // Blanks every cell and brings the cursor home; the ring stays where it is.
    void Clear();
    // What is written next goes to this cell.
    void SetCursor(int col, int row);
    // Rows [from, from + count) move to start at row `to`, inside the grid; the rows they leave
    // and do not cover come back blank.
    virtual void MoveRows(int from, int to, int count);

    virtual void PutChars(int col, int row, int count, const char* chars);
    // Runs on to the next rows past the last column.
    virtual void FillCells(int col, int row, int count, char c);

    int CellIndex(int col, int row) const {
        int ringRow = row + ringTop_;
        if (ringRow >= rows_)
            ringRow -= rows_;
        return col + ringRow * cols_;
    }

protected:
    // Builds a blank grid of the current size; a derived screen builds its own storage in its
    // constructor, which is when this reaches it.
    virtual void ResizeBuffer();

    std::vector<char> charGrid_;

private:
    void Resized();
    void Changed(int fromCol, int toCol) {
        if (host_ != nullptr && toCol > fromCol)
            host_->CellsChanged(cursorRow_, fromCol, toCol);
    }
    void CarriageReturn(int& fromCol, int& toCol);
    void LineFeed();

    TScreenHost* host_;
    int cols_ = 80;
    int rows_ = 25;
    TConsoleLineBreak lineBreak_ = TConsoleLineBreak::CRLF;
    int ringTop_ = 0;
    int cursorCol_ = 0;
    int cursorRow_ = 0;
};
