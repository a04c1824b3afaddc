#pragma once

#include "draw/Canvas.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"
#include "draw/Paint.h"

// The tools that paint many cells at once. Each is one change of the text (one undo step, or a
// part of the stroke in progress), clipped to the canvas; a broken cell on the way is left as it
// is and reported when nothing else went wrong.

Refusal DrawLine(Canvas& canvas, CanvasPoint from, CanvasPoint to, const Paint& paint);
Refusal DrawRectangle(Canvas& canvas, CanvasRect rect, const Paint& paint, bool filled);
inline Refusal FillRect(Canvas& canvas, CanvasRect rect, const Paint& paint) {
    return DrawRectangle(canvas, rect, paint, true);
}
// The cells joined to the seed through their edges that look as it does, within the canvas.
Refusal FloodFill(Canvas& canvas, CanvasPoint seed, const Paint& paint);

// The eyedropper: the cell's character, colours and styles.
inline Cell Pick(const Canvas& canvas, CanvasPoint at) {
    return canvas.At(at).look;
}

class Refusals;

// Calls put(point) for each point that a shape hands its plot function and that lies inside the
// bounds, all as one change; stops at the first refusal other than a broken cell.
template <typename Shape, typename PutAt>
Refusal PaintShape(Canvas& canvas, CanvasRect bounds, Shape&& shape, PutAt&& put);

// What a run of cell edits gives back: the first refusal that stopped it, else BrokenCell when a
// broken cell was passed over.
class Refusals {
public:
    // False when the run should stop.
    bool Take(Refusal refusal) {
        if (refusal == Refusal::BrokenCell)
            skipped_ = true;
        else if (refusal != Refusal::None)
            stop_ = refusal;
        return stop_ == Refusal::None;
    }
    Refusal Result() const {
        return stop_ != Refusal::None ? stop_ : skipped_ ? Refusal::BrokenCell : Refusal::None;
    }

private:
    Refusal stop_ = Refusal::None;
    bool skipped_ = false;
};

template <typename Shape, typename PutAt>
Refusal PaintShape(Canvas& canvas, CanvasRect bounds, Shape&& shape, PutAt&& put) {
    const Canvas::Batch batch(canvas);
    Refusals refusals;
    bool going = true;
    shape([&](CanvasPoint at) {
        if (going && bounds.Contains(at))
            going = refusals.Take(put(at));
    });
    return refusals.Result();
}
