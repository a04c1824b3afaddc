#pragma once

#include "console/CellPainter.h"
#include "console/ConsoleInput.h"
#include "console/ConsoleTypes.h"
#include "console/ConsoleView.h"
#include "console/FixedFont.h"
#include "console/Screen.h"
#include "console/ScrollController.h"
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
// take over the standard input and output text files. Its operations are kept here in one
// place; the work is done in its parts: the view paints and shows the caret, the scroll
// controller moves the view and the pixels, the input takes keys and reads, and the standard
// file device carries the standard files' text.
class TConsole : public QAbstractScrollArea, private ScreenHost, private TextDeviceHost {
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
    // A grid that holds the rows written so far, up to this many cells, and scrolls as far as
    // its last row; 0 keeps a grid of Rows rows. Either way the grid comes back blank.
    void SetGrowLimit(long long cells);
    // The rows the grid may reach before the ring turns: Rows, unless the grid grows.
    int MaxRows() const { return screen_->MaxRows(); }
    long long Capacity() const { return screen_->Capacity(); }
    // A growing grid drops its rows from this one on; they must be blank.
    void DropRowsFrom(int row) { screen_->DropRowsFrom(row); }
    TConsoleLineBreak LineBreak() const { return screen_->LineBreak(); }
    void SetLineBreak(TConsoleLineBreak lineBreak) { screen_->SetLineBreak(lineBreak); }
    TFixedFont& Font() { return font_; }
    const TFixedFont& Font() const { return font_; }
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    TProcessControlCodes ProcessControlCodes;

    // Grid.
    const Screen& Cells() const { return *screen_; }
    char CellAt(int col, int row) const { return screen_->CellAt(col, row); }
    char32_t CharAt(int col, int row) const { return screen_->CharAt(col, row); }
    std::string RowText(int row) const { return screen_->RowText(row); }
    std::string RowUtf8(int row) const { return screen_->RowUtf8(row); }
    // How the bytes written read as characters.
    void SetEncoding(TextEncoding encoding) { screen_->SetEncoding(encoding); }
    // The text in view, one line per visible row, without trailing blanks.
    QString VisibleText() const { return view_.VisibleText(); }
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
    // Rows [from, from + count) move to start at row `to`, as far as both places lie in the grid,
    // which a growing grid extends for them; the rows they leave come back blank in the font's
    // colours.
    void MoveRows(int from, int to, int count);
    // Blanks rows [from, from + count) in the font's colours.
    void ClearRows(int from, int count);

    // Text device.
    virtual void AttachDevice(TextRec& file);

    // Display.
    int ViewCol() const { return scroll_.View().Col(); }
    int ViewRow() const { return scroll_.View().Row(); }
    int MaxViewCol() const { return scroll_.View().MaxCol(); }
    int MaxViewRow() const { return scroll_.View().MaxRow(); }
    int VisibleCols() const { return scroll_.View().VisibleCols(); }
    int VisibleRows() const { return scroll_.View().VisibleRows(); }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int Baseline() const { return baseline_; }
    int Overhang() const { return overhang_; }
    bool HasWindow() const { return isVisible(); }
    bool ScrollPending(int* dc = nullptr, int* dr = nullptr) const {
        return scroll_.ScrollPending(dc, dr);
    }
    bool TrackPending() const { return scroll_.TrackPending(); }
    bool CaretShown() const { return view_.CaretShown(); }

    void UpdateLayout() { scroll_.UpdateLayout(); }
    void UpdateScrollBars() { scroll_.UpdateScrollBars(); }
    void ScrollTo(int col, int row) { scroll_.ScrollTo(col, row); }
    void ScrollBy(int dc, int dr) { scroll_.ScrollBy(dc, dr); }
    void TrackCursor() { scroll_.TrackCursor(); }
    void RequestTrack() { scroll_.RequestTrack(); }
    void ScrollCommand(int bar, int code, int position) {
        scroll_.ScrollCommand(bar, code, position);
    }
    virtual void PlaceCaret() { view_.PlaceCaret(); }
    void DropCaret() { view_.DropCaret(); }

    // Keyboard.
    int KeyCount() const { return input_.KeyCount(); }
    bool Reading() const { return input_.Reading(); }
    bool HasFocus() const { return hasFocus_; }
    bool KeyAvailable() { return input_.KeyAvailable(); }
    char ReadKey() { return input_.ReadKey(); }
    int ReadLine(char* buffer, int size) { return input_.ReadLine(buffer, size); }
    virtual void BreakPressed() {}
    // Raised before the console's own key handling; either may clear the key to stop it.
    std::function<void(int& virtualKey, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(char& character)> OnKeyPress;

protected:
    using ScreenMaker = std::unique_ptr<Screen> (*)(TFixedFont& pen);
    // A console over the screen the maker builds; the screen reads the console's font as its pen.
    TConsole(QWidget* parent, ScreenMaker makeScreen);

    virtual void SetMetrics(const TextMetrics& metrics);
    // What the window keeps per column follows a new grid size.
    virtual void GridResized() {}
    // Draws these cells inside the logical clip, on a painter in grid pixels.
    virtual void PaintCells(QPainter& painter, const QRect& logicalClip, const CellRange& cells);
    void FontChanged();

    void SetCellMetrics(const TextMetrics& metrics);

    std::unique_ptr<Screen> screen_;
    FontFaceCache faces_;
    GlyphBatches batches_;
    TFixedFont appliedFont_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int baseline_ = 0;
    int overhang_ = 0;

private:
    friend class ConsoleView;
    friend class ScrollController;

    void CellsChanged(int row, int fromCol, int toCol) override {
        view_.InvalidateCells(row, fromCol, toCol);
    }
    void RowsScrolled(int rows) override;
    void Bell() override;
    void DeviceOutput(const char* buffer, std::uint32_t count) override { Write(buffer, count); }
    int DeviceInputLine(char* buffer, int size) override { return ReadLine(buffer, size); }
    void RouteStandardFile(TextRec& file) override { AttachDevice(file); }
    void GridRowsChanged() override;

    // Closes the standard files this console owns, while its screen still takes the buffered
    // text that closing writes.
    void ReleaseStandardFiles();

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
    bool hasFocus_ = false;
    TFixedFont font_;
    ColorValue color_ = White;
    ConsoleView view_{*this};
    ScrollController scroll_{*this};
    ConsoleInput input_{*this};
    StandardFileDevice device_{*this};
};
