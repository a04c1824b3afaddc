/*
 * Turns mouse and keyboard input into changes of one canvas. Pencil, brush and eraser draw while
 * the mouse moves, inside a stroke that Press opens and Finish closes; a line, a rectangle or a
 * moved selection changes the canvas only on release. The start and last points and the tool carry
 * the state from one event to the next, so Drag and Release do nothing without a press that set
 * pressed_. What draws below the text first calls Reach to add the lines, and refusals collect in
 * refusal_.
 */
#include "draw/ToolController.h"

#include "draw/CanvasOps.h"
#include "draw/Shapes.h"
#include "draw/Tools.h"

#include <algorithm>

ToolController::ToolController(Canvas& canvas)
    : canvas_(canvas) {}

void ToolController::SetTool(Tool tool) {
    run_.reset();
    // Must come before tool_ changes, so that Finish runs for the tool that was pressed: a stroke
    // gets its EndStroke, and a line on its way is drawn up to the last point.
    if (pressed_)
        Release(last_);
    tool_ = tool;
    moving_ = false;
}

Paint ToolController::FreehandPaint() const {
    switch (tool_) {
    case Tool::Brush:
        return Brush(DrawingColour());
    case Tool::Eraser:
        return Erase(canvas_.Blank());
    default:
        break;
    }
    // The right button swaps the colours, but the default text colour is no background and the
    // default background no text colour: with a default, reverse swaps what shows instead.
    if (secondary_ && (ink.text == DefaultColor || ink.background == DefaultColor))
        return Pencil(ink.character, ink.text, ink.background,
                      static_cast<std::uint8_t>(ink.styles ^ cellstyle::Reverse));
    return Pencil(ink.character, DrawingColour(), OtherColour(), ink.styles);
}

// A space shows no text colour: the shortest text for a cell of one colour.
Paint ToolController::ShapePaint() const {
    return SolidPaint(PixelColour());
}

void ToolController::Reach(int row) {
    // With 3 lines and row 5, 5 + 1 - 3 = 3 lines are inserted at the end, and row 5 is the last
    // one.
    if (row >= canvas_.Height())
        InsertRows(canvas_, canvas_.Height(), row + 1 - canvas_.Height());
}

CanvasRect ToolController::Reachable() const {
    // An empty canvas still counts as one cell, so that Nearest has a cell to clamp to.
    return {0, 0, std::max({canvas_.Height(), rowsOffered_, 1}), std::max(canvas_.Width(), 1)};
}

ToolPoint ToolController::Nearest(ToolPoint at) const {
    const CanvasRect cells = Reachable();
    ToolPoint nearest = at;
    nearest.cell.row = std::clamp(at.cell.row, 0, cells.Bottom());
    nearest.cell.column = std::clamp(at.cell.column, 0, cells.Right());
    // Above the canvas its upper half is the nearer, below it the lower.
    if (nearest.cell.row != at.cell.row)
        nearest.lowerHalf = at.cell.row > nearest.cell.row;
    return nearest;
}

void ToolController::Note(Refusal refusal) {
    // None never overwrites an earlier refusal, so one good stretch does not hide what an earlier
    // stretch of the stroke met.
    if (refusal != Refusal::None)
        refusal_ = refusal;
}

// The stretch between two mouse events is drawn too, so a quick stroke leaves no gaps. Only its
// cells on the canvas are drawn: a stroke dragged out of the canvas stops at the edge instead of
// running along it, and goes on from where it comes back.
void ToolController::Freehand(ToolPoint from, ToolPoint to) {
    // The eraser works on whole cells in half-block mode too. For the others a cell is two pixel
    // rows: pixel row 7 lies in cell row 7 / 2 = 3.
    const bool pixels = halfBlocks_ && tool_ != Tool::Eraser;
    const int scale = pixels ? 2 : 1;
    const CanvasPoint start = pixels ? CanvasPoint{from.PixelRow(), from.cell.column} : from.cell;
    const CanvasPoint end = pixels ? CanvasPoint{to.PixelRow(), to.cell.column} : to.cell;
    CanvasRect reachable = Reachable();
    reachable.rows *= scale;
    int lowest = -1;
    ForEachLinePoint(start, end, [&](CanvasPoint at) {
        if (reachable.Contains(at))
            lowest = std::max(lowest, at.row / scale);
    });
    if (lowest < 0)
        return;
    // A stroke the document cannot hold at all adds no lines for it either.
    const Paint paint = FreehandPaint();
    // Checked ahead of Reach, as lines once added would stay. Pixels need the half-block character
    // in the document's encoding; a cell paint must pass the palette, and its character is checked
    // only if it sets one.
    Refusal refusal =
        pixels ? CanDraw(U'\u2580', canvas_.Encoding()) : canvas_.Palette().Check(paint);
    if (refusal == Refusal::None && !pixels && paint.Sets(Paint::Character))
        refusal = CanDraw(paint.character, canvas_.Encoding());
    if (refusal != Refusal::None) {
        Note(refusal);
        return;
    }
    // Rubbing out blank rows below the text adds nothing.
    if (tool_ != Tool::Eraser)
        Reach(lowest);
    if (pixels) {
        Note(DrawPixelLine(canvas_, start, end, PixelColour()));
        return;
    }
    // The whole line is handed over, not the part on the canvas: DrawLine passes over points
    // outside, so the visible part keeps its slope. Offered rows that the eraser did not add are
    // passed over the same way.
    Note(DrawLine(canvas_, start, end, paint));
}

void ToolController::Press(ToolPoint at, bool secondary) {
    // A second button pressed during a stroke is ignored, so the colours and the start point stay
    // those of the first.
    if (pressed_)
        return;
    at = Nearest(at);
    run_.reset();
    secondary_ = secondary;
    refusal_ = Refusal::None;
    start_ = last_ = at;
    // Fill, eyedropper and text finish here and leave pressed_ false, so the drag and release that
    // follow do nothing for them.
    switch (tool_) {
    case Tool::Pencil:
    case Tool::Brush:
    case Tool::Eraser:
        pressed_ = true;
        // Finish calls the matching EndStroke. The stretch from the point to itself makes a click
        // without a drag draw one dot.
        canvas_.BeginStroke();
        Freehand(at, at);
        return;
    case Tool::Fill: {
        // Opened before Reach, so that the lines added and the fill belong to one step.
        const Canvas::Step step(canvas_);
        Reach(at.cell.row);
        Note(FloodFill(canvas_, at.cell, ShapePaint()));
        return;
    }
    case Tool::Eyedropper:
        picked_ = Pick(canvas_, at.cell);
        return;
    case Tool::Text:
        text_.MoveTo(at.cell);
        return;
    case Tool::Select:
        // A press inside the selection keeps it for moving; one elsewhere starts a new selection
        // of one cell.
        moving_ = selection_ && selection_->Contains(at.cell);
        if (!moving_)
            selection_ = SpanOf(at.cell, at.cell);
        pressed_ = true;
        return;
    case Tool::Line:
    case Tool::Rectangle:
        pressed_ = true;
        return;
    }
}

void ToolController::Drag(ToolPoint at) {
    if (!pressed_)
        return;
    // Freehand tools keep points off the canvas, so that a stroke crosses the edge where the mouse
    // did.
    if (!Freehanded())
        at = Nearest(at);
    switch (tool_) {
    case Tool::Pencil:
    case Tool::Brush:
    case Tool::Eraser:
        Freehand(last_, at);
        break;
    case Tool::Select:
        // While a selection is moved it keeps its old place; Outline adds the shift for display.
        if (!moving_)
            selection_ = SpanOf(start_.cell, at.cell);
        break;
    default:
        break;
    }
    last_ = at;
}

void ToolController::Release(ToolPoint at) {
    if (!pressed_)
        return;
    if (!Freehanded())
        at = Nearest(at);
    // Draws the last stretch, and must run while pressed_ is still true, or Drag would return at
    // once.
    Drag(at);
    pressed_ = false;
    Finish(at);
}

void ToolController::Shape(ToolPoint at) {
    if (tool_ == Tool::Line) {
        if (halfBlocks_)
            Note(DrawPixelLine(canvas_, {start_.PixelRow(), start_.cell.column},
                               {at.PixelRow(), at.cell.column}, PixelColour()));
        else
            Note(DrawLine(canvas_, start_.cell, at.cell, ShapePaint()));
    } else if (halfBlocks_) {
        // The corners are in pixel rows: the lower half of cell row 3 is row 3 * 2 + 1 = 7.
        Note(DrawPixelRectangle(
            canvas_,
            SpanOf({start_.PixelRow(), start_.cell.column}, {at.PixelRow(), at.cell.column}),
            PixelColour(), filled_));
    } else {
        Note(DrawRectangle(canvas_, SpanOf(start_.cell, at.cell), ShapePaint(), filled_));
    }
}

void ToolController::Finish(ToolPoint at) {
    switch (tool_) {
    case Tool::Pencil:
    case Tool::Brush:
    case Tool::Eraser:
        canvas_.EndStroke();
        return;
    case Tool::Line:
    case Tool::Rectangle: {
        const Canvas::Step step(canvas_);
        // The lower end may be the start, when the shape was dragged upwards.
        Reach(std::max(start_.cell.row, at.cell.row));
        Shape(at);
        return;
    }
    case Tool::Select:
        // The shift runs from press to release: from row 2 to row 5 moves the selection 3 rows.
        if (moving_)
            MoveSelection(at.cell.row - start_.cell.row, at.cell.column - start_.cell.column);
        moving_ = false;
        return;
    default:
        return;
    }
}

std::optional<CanvasRect> ToolController::Outline() const {
    if (pressed_ && (tool_ == Tool::Line || tool_ == Tool::Rectangle))
        return SpanOf(start_.cell, last_.cell);
    if (tool_ != Tool::Select || !selection_)
        return std::nullopt;
    CanvasRect shown = *selection_;
    if (moving_) {
        shown.row = std::max(0, shown.row + last_.cell.row - start_.cell.row);
        shown.column = std::max(0, shown.column + last_.cell.column - start_.cell.column);
    }
    return shown;
}

std::optional<Cell> ToolController::TakePicked() {
    std::optional<Cell> picked;
    // The swap leaves picked_ empty, so a second call gives nothing until the next pick.
    picked.swap(picked_);
    return picked;
}

template <typename Change> void ToolController::InRun(bool erasing, Change&& change) {
    const std::uint64_t before = canvas_.Revision();
    // A run that left revision 8 goes on only if the canvas is still at 8 and the kind of change
    // is the same; a Backspace after typing starts a new step.
    const bool continues = run_ && run_->erasing == erasing && run_->revision == before;
    {
        const Canvas::Step step(canvas_, continues);
        change();
    }
    // A change that wrote nothing made no step for the next one to go on in.
    if (canvas_.Revision() != before)
        run_ = TextRun{erasing, canvas_.Revision()};
    else if (!continues)
        run_.reset();
}

void ToolController::Type(char32_t character) {
    refusal_ = Refusal::None;
    // Lines that Reach adds belong to the same step as the character. The ink's colours are used
    // as they are, whichever button was pressed last.
    InRun(false, [&] {
        Reach(text_.At().row);
        Note(text_.Type(canvas_, character,
                        Pencil(character, ink.text, ink.background, ink.styles)));
    });
}

void ToolController::Backspace() {
    InRun(true, [&] { text_.Backspace(canvas_); });
}

void ToolController::NewLine() {
    run_.reset();
    // Only the cursor moves, as it gets the canvas as const; a line below the text is added when a
    // character is typed there.
    text_.NewLine(canvas_, rowsOffered_);
}

void ToolController::MoveText(int rows, int columns) {
    run_.reset();
    text_.Move(canvas_, rows, columns, rowsOffered_);
}

void ToolController::PlaceText(CanvasPoint at) {
    run_.reset();
    text_.MoveTo(at);
}

void ToolController::Copy() {
    // The leading :: calls the free function, which the member of the same name hides.
    if (selection_)
        copied_ = ::Copy(canvas_, *selection_);
}

void ToolController::Cut() {
    if (selection_)
        copied_ = ::Cut(canvas_, *selection_);
}

void ToolController::Paste(const Block& block, CanvasPoint at) {
    if (block.rows == 0 || block.columns == 0)
        return;
    refusal_ = Refusal::None;
    const Canvas::Step step(canvas_);
    // A block of 3 rows pasted at row 5 needs lines up to 5 + 3 - 1 = 7.
    Reach(at.row + block.rows - 1);
    Note(::Paste(canvas_, block, at, PasteTransparency()));
    selection_ = CanvasRect{at.row, at.column, block.rows, block.columns};
}

// A selection moves within the canvas: a step past its top or left edge is not taken.
void ToolController::MoveSelection(int rows, int columns) {
    if (!selection_ || (rows == 0 && columns == 0))
        return;
    const CanvasPoint to{selection_->row + rows, selection_->column + columns};
    const int lastRow = std::max(canvas_.Height(), rowsOffered_) - 1;
    // With lastRow 5, a selection of 2 rows at row 4 cannot go down one: 5 + 2 - 1 = 6. It then
    // stays where it is, without a refusal.
    if (to.row < 0 || to.column < 0 || to.row + selection_->rows - 1 > lastRow)
        return;
    refusal_ = Refusal::None;
    // The cells left behind are blank, as a line starts.
    const Canvas::Batch batch(canvas_);
    Reach(to.row + selection_->rows - 1);
    // Copied before the old place is blanked and pasted after it, as the two places may overlap.
    const Block block = ::Copy(canvas_, *selection_);
    Note(FillRect(canvas_, *selection_, Erase(canvas_.Blank())));
    Note(::Paste(canvas_, block, to, PasteTransparency()));
    selection_->row = to.row;
    selection_->column = to.column;
}

void ToolController::Flip(bool horizontally) {
    if (!selection_)
        return;
    refusal_ = Refusal::None;
    // Cells flipped into rows below the text add them.
    const Canvas::Step step(canvas_);
    if (!horizontally)
        Reach(selection_->row + selection_->rows - 1);
    Note(::Flip(canvas_, *selection_, horizontally));
}

void ToolController::FillSelection(CellColor colour) {
    if (!selection_)
        return;
    refusal_ = Refusal::None;
    const Canvas::Step step(canvas_);
    // FillRect draws only on lines the canvas has, so the offered rows must be added first.
    Reach(selection_->row + selection_->rows - 1);
    Note(FillRect(canvas_, *selection_, SolidPaint(colour)));
}

void ToolController::EraseSelection() {
    if (!selection_)
        return;
    refusal_ = Refusal::None;
    // There is no Reach here: rows below the text have nothing to erase, and FillRect passes over
    // them.
    Note(FillRect(canvas_, *selection_, Erase(canvas_.Blank())));
}
