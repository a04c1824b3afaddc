#pragma once

#include "console/ConsoleTypes.h"
#include "console/FixedFont.h"
#include "platform/TextFile.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

class QEventLoop;

// A grid of Cols x Rows character cells shown like a terminal screen. Text written to it is
// stored at the cursor, wraps the moment the last column is written, and turns the grid like a
// ring below the last row. It can take over the standard input and output text files.
class TConsole : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr QEvent::Type UM_TRACKCURSOR = static_cast<QEvent::Type>(QEvent::User + 100);
    static constexpr QEvent::Type UM_SCROLLBY = static_cast<QEvent::Type>(QEvent::User + 101);
    // Brings the window's pixels up to date with what lazy writing collected: one pixel move
    // for all scrolls since, then one invalidation for all changed spans.
    static constexpr QEvent::Type UM_SYNCWINDOW = static_cast<QEvent::Type>(QEvent::User + 102);
    static constexpr int KeyQueueSize = 64;

    using TProcessControlCodes =
        std::function<void(TConsole& sender, const char* buffer, std::uint32_t count)>;

    explicit TConsole(QWidget* parent = nullptr);
    ~TConsole() override;

    // Properties.
    TConsoleOptions Options() const { return options_; }
    void SetOptions(TConsoleOptions options);
    int Cols() const { return cols_; }
    void SetCols(int cols);
    int Rows() const { return rows_; }
    void SetRows(int rows);
    TConsoleLineBreak LineBreak() const { return lineBreak_; }
    void SetLineBreak(TConsoleLineBreak lineBreak) { lineBreak_ = lineBreak; }
    TFixedFont& Font() { return font_; }
    const TFixedFont& Font() const { return font_; }
    void SetFont(const TFixedFont& font) { font_.Assign(font); }
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    TProcessControlCodes ProcessControlCodes;

    // Grid.
    char& CellAt(int col, int row) { return charGrid_[CellIndex(col, row)]; }
    char CellAt(int col, int row) const { return charGrid_[CellIndex(col, row)]; }
    std::string RowText(int row) const;
    // The text in view, one line per visible row, without trailing blanks.
    QString VisibleText() const;
    int CursorCol() const { return cursorCol_; }
    int CursorRow() const { return cursorRow_; }
    int RingTop() const { return ringTop_; }

    // Writing.
    void Write(const char* buffer, std::uint32_t count);
    void WriteText(const char* buffer, std::uint32_t count);
    void WriteChar(char c) { Write(&c, 1); }
    void WriteString(std::string_view text) {
        Write(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    void Clear();
    void Reset();
    void RecalcFont();

    // Text device.
    virtual void AttachDevice(TextRec& file);

    // Display.
    int ViewCol() const { return viewCol_; }
    int ViewRow() const { return viewRow_; }
    int MaxViewCol() const { return maxViewCol_; }
    int MaxViewRow() const { return maxViewRow_; }
    int VisibleCols() const { return visibleCols_; }
    int VisibleRows() const { return visibleRows_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int Baseline() const { return baseline_; }
    int Overhang() const { return overhang_; }
    bool HasWindow() const { return isVisible(); }
    bool ScrollPending(int* dc = nullptr, int* dr = nullptr) const;
    bool TrackPending() const { return trackPending_; }
    bool CaretShown() const { return caretShown_; }

    void UpdateLayout();
    void UpdateScrollBars();
    void ScrollTo(int col, int row);
    void ScrollBy(int dc, int dr);
    void TrackCursor();
    void RequestTrack();
    void ScrollCommand(int bar, int code, int position);
    void InvalidateSpan(int from, int to);
    virtual void PlaceCaret();
    void DropCaret();

    // Keyboard.
    int KeyCount() const { return keyCount_; }
    bool Reading() const { return reading_; }
    bool KeyAvailable();
    char ReadKey();
    int ReadLine(char* buffer, int size);
    virtual void BreakPressed() {}
    // Raised before the console's own key handling; either may clear the key to stop it.
    std::function<void(int& virtualKey, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(char& character)> OnKeyPress;

protected:
    virtual void SetMetrics(const TextMetrics& metrics);
    virtual void PutChars(int col, int row, int count, const char* chars);
    virtual void FillCells(int col, int row, int count, char c);
    virtual void ResizeBuffer();
    void FontChanged();
    // Closes the standard files this console owns; a colour console calls it while its
    // attribute grid still exists, since closing may still write buffered text.
    void ReleaseStandardFiles();

    int CellIndex(int col, int row) const {
        int ringRow = row + ringTop_;
        if (ringRow >= rows_)
            ringRow -= rows_;
        return col + ringRow * cols_;
    }
    void SetCellMetrics(const TextMetrics& metrics);
    void FillOutsideGrid(class QPainter& painter, QRect& logicalClip) const;
    void PaintCaret(QPainter& painter) const;
    QRect LogicalClip(const QRect& clientRect) const;
    // The cells a paint of this logical clip draws, columns [c0, c1) and rows [r0, r1); it starts
    // left of the clip by the overhang, to repaint glyphs that reach in from the cell before.
    struct CellRange {
        int c0, c1, r0, r1;
    };
    CellRange CellsToPaint(const QRect& logicalClip) const;
    // A paint that comes before a waiting pixel move draws at the current origin, so the move
    // is dropped and the whole window is painted afresh.
    void CatchUpBeforePaint();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    std::vector<char> charGrid_;
    TFixedFont appliedFont_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int baseline_ = 0;
    int overhang_ = 0;
    int viewCol_ = 0;
    int viewRow_ = 0;

private:
    // Brings the cursor, the ring and the view inside a grid of a new size.
    void FitToGrid();
    void CarriageReturn(int& fromCol, int& toCol);
    void LineFeed();
    void HandleScrollBy(int dc, int dr);
    // Moves the pixels from the origin they were drawn at to the current one.
    void MovePixels();
    void SyncWindow();
    void RequestSync();
    void QueueKey(char c);
    void SetBarsQuietly(int col, int row);
    static int DeviceOpen(TextRec& file);
    static int DeviceWrite(TextRec& file);
    static int DeviceRead(TextRec& file);
    static int DeviceClose(TextRec& file);

    TConsoleOptions options_;
    bool hasFocus_ = false;
    TFixedFont font_;
    int cols_ = 80;
    int rows_ = 25;
    TConsoleLineBreak lineBreak_ = TConsoleLineBreak::CRLF;
    ColorValue color_ = White;
    bool reading_ = false;
    int ringTop_ = 0;
    int keyCount_ = 0;
    int maxViewCol_ = 0;
    int maxViewRow_ = 0;
    int visibleCols_ = 0;
    int visibleRows_ = 0;
    std::array<char, KeyQueueSize> keyQueue_{};
    int cursorCol_ = 0;
    int cursorRow_ = 0;

    bool scrollPending_ = false;
    bool scrollEventQueued_ = false;
    int pendingCols_ = 0;
    int pendingRows_ = 0;
    bool trackPending_ = false;
    bool syncQueued_ = false;
    // The origin that the window's pixels show; it differs from the view while a merged pixel
    // move waits. Like the view, it moves up with every ring turn.
    int pixelCol_ = 0;
    int pixelRow_ = 0;
    // Bounds of the spans collected under lazy writing, in grid cells; empty when none.
    int invalidColFrom_ = 0;
    int invalidColTo_ = 0;
    int invalidRowFrom_ = 0;
    int invalidRowTo_ = 0;
    bool caretShown_ = false;
    bool settingBars_ = false;
    QEventLoop* waitLoop_ = nullptr;
};
