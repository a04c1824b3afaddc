#pragma once

#include "draw/Block.h"
#include "draw/Canvas.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"
#include "draw/HalfBlock.h"
#include "draw/Paint.h"
#include "draw/TextCursor.h"
#include "draw/ToolPoint.h"

#include <optional>

enum class Tool { Pencil, Brush, Eraser, Line, Rectangle, Fill, Text, Eyedropper, Select };

// What the tools draw with: the palette's two colours, the styles and the pencil's character.
struct ToolInk {
    CellColor text = DefaultColor;
    CellColor background = DefaultColor;
    std::uint8_t styles = 0;
    char32_t character = U'#';
};

// What a press, a drag and a release mean for each tool, the mouse and the keyboard alike. A
// press starts a stroke, so that everything up to the release is one undo step. The primary
// button draws in the text colour, the secondary one in the background colour.
class ToolController {
public:
    explicit ToolController(Canvas& canvas);

    Tool CurrentTool() const { return tool_; }
    void SetTool(Tool tool);
    bool Filled() const { return filled_; }
    void SetFilled(bool filled) { filled_ = filled; }
    bool HalfBlocks() const { return halfBlocks_; }
    void SetHalfBlocks(bool on) { halfBlocks_ = on; }
    // The selection's empty cells leave the cells under them as they are where it is pasted or
    // moved.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    ToolInk ink;

    // Points may lie off the canvas, where the mouse was dragged: a stroke draws only the cells
    // of its way that lie on the canvas, and the other tools take the nearest cell.
    void Press(ToolPoint at, bool secondary);
    void Drag(ToolPoint at);
    void Release(ToolPoint at);

    // The rectangle to outline: a shape on its way, or the selection where it is or is dragged.
    std::optional<CanvasRect> Outline() const;
    std::optional<CanvasRect> Selection() const { return selection_; }
    void SetSelection(std::optional<CanvasRect> selection) { selection_ = selection; }
    // Why the last operation left a cell as it was.
    Refusal LastRefusal() const { return refusal_; }
    // What the eyedropper took at the last press, once.
    std::optional<Cell> TakePicked();

    // The text tool's cursor.
    CanvasPoint TextAt() const { return text_.At(); }
    void MoveText(int rows, int columns);
    void PlaceText(CanvasPoint at);
    // Characters typed one after another are one undo step, as in an editor, and so are
    // Backspaces; a move of the cursor, another tool or any other change ends the run.
    void Type(char32_t character);
    void Backspace();
    // Under where typing on the row began, as in an editor.
    void NewLine();
    // The rows the view offers, below a short document too: the text cursor and the selection
    // go there as the pencil does, and what they draw there adds the lines.
    void OfferRows(int rows) { rowsOffered_ = rows; }

    // The selection's cells: copy, cut, paste at a point (the pasted cells become the selection),
    // move by a step, flip, blank.
    bool HasSelection() const { return selection_.has_value(); }
    const std::optional<Block>& Copied() const { return copied_; }
    void Copy();
    void Cut();
    void Paste(const Block& block, CanvasPoint at);
    void MoveSelection(int rows, int columns);
    void Flip(bool horizontally);
    void EraseSelection();
    // Lays a text colour over the selection: the default is the default text colour.
    void FillSelection(CellColor colour);

private:
    CellColor DrawingColour() const { return secondary_ ? ink.background : ink.text; }
    CellColor OtherColour() const { return secondary_ ? ink.text : ink.background; }
    // The drawing colour as a shown colour, for a half-block pixel or a solid cell: the default
    // of the background button is the default background.
    CellColor PixelColour() const {
        return secondary_ && ink.background == DefaultColor ? ShownDefaultBackground
                                                            : DrawingColour();
    }
    // The paint of the pencil, the brush, the eraser; shapes and fills lay a solid colour.
    Paint FreehandPaint() const;
    Paint ShapePaint() const;
    void Note(Refusal refusal);
    // A row below the last line, which the view offers, becomes a line of the text.
    void Reach(int row);
    // The cells a tool reaches: the canvas's, and the rows the view offers below it.
    CanvasRect Reachable() const;
    // The nearest cell of those, and the nearer half of it.
    ToolPoint Nearest(ToolPoint at) const;
    Transparency PasteTransparency() const {
        return transparent_ ? Transparency::Transparent : Transparency::Opaque;
    }
    bool Freehanded() const {
        return tool_ == Tool::Pencil || tool_ == Tool::Brush || tool_ == Tool::Eraser;
    }
    void Freehand(ToolPoint from, ToolPoint to);
    void Finish(ToolPoint at);
    // The line or rectangle from the press to the release.
    void Shape(ToolPoint at);

    Canvas& canvas_;
    int rowsOffered_ = 0;
    Tool tool_ = Tool::Pencil;
    bool filled_ = true;
    bool halfBlocks_ = false;
    bool transparent_ = false;
    bool pressed_ = false;
    bool secondary_ = false;
    ToolPoint start_;
    ToolPoint last_;
    Refusal refusal_ = Refusal::None;
    std::optional<Cell> picked_;
    std::optional<CanvasRect> selection_;
    // A drag that began inside the selection moves it.
    bool moving_ = false;
    std::optional<Block> copied_;
    TextCursor text_;
    // The run of typing (or of erasing) going on, and the revision of the text its last change
    // left: a run goes on only while nothing else has changed the text.
    struct TextRun {
        bool erasing;
        std::uint64_t revision;
    };
    std::optional<TextRun> run_;
    template <typename Change> void InRun(bool erasing, Change&& change);
};
