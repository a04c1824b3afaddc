#pragma once

#include "console/CellPainter.h"
#include "console/ConsoleInput.h"
#include "console/ConsoleTypes.h"
#include "console/FixedFont.h"
#include "console/Pending.h"
#include "console/Screen.h"
#include "console/StandardFileDevice.h"
#include "platform/TextFile.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QPainter;

// The window of a console: it shows a screen's grid of character cells, scrolls the view of
// it, shows the caret and takes keys; the screen holds the cells, the cursor and the ring. It can
// take over the standard input and output text files.
class TConsole : public QAbstractScrollArea, private TScreenHost, private TextDeviceHost {
    Q_OBJECT
public:
    static constexpr QEvent::Type UM_TRACKCURSOR = static_cast<QEvent::Type>(QEvent::User + 100);
    static constexpr QEvent::Type UM_SCROLLBY = static_cast<QEvent::Type>(QEvent::User + 101);
    // Brings the window's pixels up to date with what lazy writing collected: one pixel move
    // for all scrolls since, then one invalidation for all changed spans.
    static constexpr QEvent::Type UM_SYNCWINDOW = static_cast<QEvent::Type>(QEvent::User + 102);
    static constexpr int KeyQueueSize = KeyQueue::Size;

    using TProcessControlCodes =
        std::function<void(TConsole& sender, const char* buffer, std::uint32_t count)>;

    explicit TConsole(QWidget* parent = nullptr);
    ~TConsole() override;

    // Properties.
    TConsoleOptions Options() const { return options_; }
    void SetOptions(TConsoleOptions options);
    int Cols() const { return screen_->Cols(); }
    void SetCols(int cols);
    int Rows() const { return screen_->Rows(); }
    void SetRows(int rows);
    TConsoleLineBreak LineBreak() const { return screen_->LineBreak(); }
    void SetLineBreak(TConsoleLineBreak lineBreak) { screen_->SetLineBreak(lineBreak); }
    TFixedFont& Font() { return font_; }
    const TFixedFont& Font() const { return font_; }
    void SetFont(const TFixedFont& font) { font_.Assign(font); }
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    TProcessControlCodes ProcessControlCodes;

    // Grid.
    const TScreen& Screen() const { return *screen_; }
    char CellAt(int col, int row) const { return screen_->CellAt(col, row); }
    char32_t CharAt(int col, int row) const { return screen_->CharAt(col, row); }
    std::string RowText(int row) const { return screen_->RowText(row); }
    std::string RowUtf8(int row) const { return screen_->RowUtf8(row); }
    // How the bytes written read as characters.
    void SetEncoding(TextEncoding encoding) { screen_->SetEncoding(encoding); }
    // The text in view, one line per visible row, without trailing blanks.
    QString VisibleText() const;
    int CursorCol() const { return screen_->CursorCol(); }
    int CursorRow() const { return screen_->CursorRow(); }
    int RingTop() const { return screen_->RingTop(); }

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
    // Puts the cursor at a cell of the grid: the next write goes there.
    void MoveCursor(int col, int row);
    // Rows [from, from + count) move to start at row `to`, as far as both places lie in the grid;
    // the rows they leave come back blank in the font's colours.
    void MoveRows(int from, int to, int count);
    // Blanks rows [from, from + count) in the font's colours.
    void ClearRows(int from, int count);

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
    // Marks columns [from, to) of the cursor's row for repainting.
    void InvalidateSpan(int from, int to) { InvalidateCells(CursorRow(), from, to); }
    virtual void PlaceCaret();
    void DropCaret();

    // Keyboard.
    int KeyCount() const { return input_.KeyCount(); }
    bool Reading() const { return input_.Reading(); }
    bool HasFocus() const { return hasFocus_; }
    bool KeyAvailable();
    char ReadKey();
    int ReadLine(char* buffer, int size);
    virtual void BreakPressed() {}
    // Raised before the console's own key handling; either may clear the key to stop it.
    std::function<void(int& virtualKey, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(char& character)> OnKeyPress;

protected:
    using ScreenMaker = std::unique_ptr<TScreen> (*)(TFixedFont& pen);
    // A console over the screen the maker builds; the screen reads the console's font as its pen.
    TConsole(QWidget* parent, ScreenMaker makeScreen);

    virtual void SetMetrics(const TextMetrics& metrics);
    // What the window keeps per column follows a new grid size.
    virtual void GridResized() {}
    // Columns [c0, c1) and rows [r0, r1) of the grid.
    struct CellRange {
        int c0, c1, r0, r1;
    };
    // Draws these cells inside the logical clip, on a painter in grid pixels.
    virtual void PaintCells(QPainter& painter, const QRect& logicalClip, const CellRange& cells);
    void FontChanged();

    void SetCellMetrics(const TextMetrics& metrics);

    std::unique_ptr<TScreen> screen_;
    TFaceCache faces_;
    // Kept from paint to paint for their storage.
    std::vector<TGlyphBatch> batches_;
    TFixedFont appliedFont_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int baseline_ = 0;
    int overhang_ = 0;

private:
    void CellsChanged(int row, int fromCol, int toCol) override {
        InvalidateCells(row, fromCol, toCol);
    }
    void RowsScrolled(int rows) override;
    void Bell() override;
    void DeviceOutput(const char* buffer, std::uint32_t count) override { Write(buffer, count); }
    int DeviceInputLine(char* buffer, int size) override { return ReadLine(buffer, size); }
    void RouteStandardFile(TextRec& file) override { AttachDevice(file); }

    void InvalidateCells(int row, int from, int to);
    // Rows [from, to), their whole width.
    void InvalidateRows(int from, int to);
    // Closes the standard files this console owns, while its screen still takes the buffered
    // text that closing writes.
    void ReleaseStandardFiles();
    // Brings the view inside a grid of a new size.
    void FitToGrid();
    void FillOutsideGrid(QPainter& painter, QRect& logicalClip) const;
    void PaintCaret(QPainter& painter) const;
    QRect LogicalClip(const QRect& clientRect) const;
    // The cells a paint of this logical clip draws; it starts left of the clip by the overhang,
    // to repaint glyphs that reach in from the cell before.
    CellRange CellsToPaint(const QRect& logicalClip) const;
    // A paint that comes before a waiting pixel move draws at the current origin, so the move
    // is dropped and the whole window is painted afresh.
    void CatchUpBeforePaint();
    void HandleScrollBy(int dc, int dr);
    // Moves the pixels from the origin they were drawn at to the current one.
    void MovePixels();
    void SyncWindow();
    void RequestSync();
    void SetBarsQuietly(int col, int row);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    TConsoleOptions options_;
    StandardFileDevice device_{*this};
    bool hasFocus_ = false;
    TFixedFont font_;
    ColorValue color_ = White;
    int viewCol_ = 0;
    int viewRow_ = 0;
    int maxViewCol_ = 0;
    int maxViewRow_ = 0;
    int visibleCols_ = 0;
    int visibleRows_ = 0;

    TPendingScroll pendingScroll_;
    bool scrollEventQueued_ = false;
    bool trackPending_ = false;
    bool syncQueued_ = false;
    // The origin that the window's pixels show; it differs from the view while a merged pixel
    // move waits. Like the view, it moves up with every ring turn.
    int pixelCol_ = 0;
    int pixelRow_ = 0;
    // The cells written under lazy writing that the window has not yet been asked to repaint.
    TDamage damage_;
    bool caretShown_ = false;
    bool settingBars_ = false;
    ConsoleInput input_{*this};
};
