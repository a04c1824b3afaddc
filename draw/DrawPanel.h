#pragma once

#include "draw/Canvas.h"
#include "draw/DrawKeys.h"
#include "draw/ToolController.h"
#include "model/DefaultColours.h"
#include "model/Document.h"
#include "model/WorkProgress.h"
#include "preview/PreviewRules.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class DrawPalette;
class DrawView;

// The Draw view: the document as a canvas of cells with the tools' toolbar, the palette, a hint
// line and the canvas operations. Every change goes through the canvas into the document's text,
// so the editor, its undo and the preview follow it; each press, drag, release, key and command is
// one transaction of the document, which its views hear of once. While it shows, it follows the
// document's changes from anywhere.
class DrawPanel final : public QWidget {
    Q_OBJECT
public:
    explicit DrawPanel(Document& document, QWidget* parent = nullptr);
    ~DrawPanel() override;

    void SetRules(PreviewRules rules);
    void SetDefaultColours(const DefaultColours& colours);
    // Shows the document as it is now, reading a long one through ReadLong first; emits
    // readingStopped when the user stopped that reading.
    void FollowDocument();
    // The character the pencil draws, from the character map or a typed key.
    void SetCharacter(char32_t character);
    char32_t Character() const { return tools_.ink.character; }

    // The selection's cells to the clipboard and back; the clipboard holds their text with codes,
    // which other programs paste as IRC text, and text from them pastes here as cells.
    void Copy();
    void Cut();
    void Paste();

    Canvas& CanvasModel() { return canvas_; }
    // Reads a document the canvas has not read yet through `run`, which may take long and read
    // on a thread of its own: meanwhile the view shows no cells. False when it was stopped.
    bool ReadText(const std::function<bool(const LongWorkBody&)>& run);
    ToolController& Tools() { return tools_; }
    void SelectTool(Tool tool);
    QAction* ToolAction(Tool tool) const;
    QMenu* CanvasMenu() const { return canvasMenu_; }
    // Asked when a character needs UTF-8: the document switches its encoding.
    std::function<void()> SwitchToUtf8;
    // Runs the reading of a long document with progress; none reads it at once.
    std::function<bool(const LongWorkBody&)> ReadLong;

    DrawView* View;
    DrawPalette* Palette;
    QToolBar* ToolBar;
    QLabel* Hint;
    QPushButton* HintAction;
    QPushButton* HintDismiss;
    QLabel* Status;
    QAction* Filled;
    QAction* Transparent;
    QAction* HalfBlocks;
    QAction* Grid;
    QAction* FlipHorizontally;
    QAction* FlipVertically;
    // The styles the pencil and the text tool write; those the rules cannot write are hidden.
    QList<QAction*> Styles;
    QAction* ZoomIn;
    QAction* ZoomOut;

signals:
    void readingStopped();

protected:
    // The palette takes the height the canvas has, less the style buttons below it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildCanvasMenu();
    QWidget* BuildStyles();
    void ShowStyles();
    void Press(ToolPoint at, Qt::MouseButton button);
    void Drag(ToolPoint at);
    void Release(ToolPoint at);
    void Key(QKeyEvent* event);
    // What a key does, the character it types for Command::Type.
    void Run(const drawkeys::Action& action, char32_t typed);
    // Arrows: the text cursor, the selection, or the cell cursor with its span.
    void Step(int rows, int columns, bool span);
    // Space at the cell cursor: the tool's press and release there, or across the span that
    // Shift with the arrows made.
    void Apply(bool secondary);
    // Arrows: a cell, or in half-blocks half a cell up or down.
    void MoveCursor(int rows, int columns, bool span);
    void MoveCursorTo(CanvasPoint to, bool lowerHalf, bool span);
    // The tool draws pixels, and Up and Down step half a cell.
    bool PixelSteps() const;
    ToolPoint CursorPoint() const;
    // Shows what the last operation did: the picked colours, the outline, a refusal.
    void Done();
    // The cells as the text now holds them.
    void TextChanged();
    void ShowOutline();
    void ShowHint(const QString& text, bool offerUtf8);
    void ShowStatus();
    void InkChanged();
    void ToolChanged();
    // Runs an operation that needs the selection, or says how to make one.
    void WithSelection(const std::function<void()>& operation);
    void ResizeCanvas();
    // The text of the cells last copied, as the clipboard holds it.
    QString CopiedText() const;

    Document& document_;
    Canvas canvas_;
    ToolController tools_;
    // Undo, redo and a new text put cells elsewhere: the selection made before them is dropped.
    std::uint64_t historyMoves_;
    // A new or opened document starts at its first cell, as wide as the preview.
    std::uint64_t resets_;
    QActionGroup* toolGroup_ = nullptr;
    QMenu* canvasMenu_ = nullptr;
    QWidget* styles_ = nullptr;
    Document::Listening listening_;
    // The cell where Shift with the arrows started a span.
    std::optional<ToolPoint> spanAnchor_;
    // In half-blocks the keyboard's cursor is on the lower pixel of its cell.
    bool lowerHalf_ = false;
};
