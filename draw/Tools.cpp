#include "draw/Tools.h"

#include "draw/Shapes.h"

#include <vector>

namespace {

CanvasRect Cells(const Canvas& canvas) {
    return {0, 0, canvas.Height(), canvas.Width()};
}

} // namespace

Refusal DrawLine(Canvas& canvas, CanvasPoint from, CanvasPoint to, const Paint& paint) {
    return PaintShape(
        canvas, Cells(canvas), [&](auto&& plot) { ForEachLinePoint(from, to, plot); },
        [&](CanvasPoint at) { return canvas.Put(at, paint); });
}

Refusal DrawRectangle(Canvas& canvas, CanvasRect rect, const Paint& paint, bool filled) {
    return PaintShape(
        canvas, Cells(canvas), [&](auto&& plot) { ForEachRectanglePoint(rect, filled, plot); },
        [&](CanvasPoint at) { return canvas.Put(at, paint); });
}

Refusal FloodFill(Canvas& canvas, CanvasPoint seed, const Paint& paint) {
    if (!Cells(canvas).Contains(seed))
        return Refusal::None;
    const Canvas::ColumnCells seedLook = canvas.Look(seed);
    if (!seedLook.editable)
        return Refusal::BrokenCell;
    const std::vector<Cell> target(seedLook.cells.begin(), seedLook.cells.end());
    const int span = seedLook.span;
    const bool lead = seedLook.column == seed.column;
    const auto matches = [&](CanvasPoint at) {
        const Canvas::ColumnCells look = canvas.Look(at);
        return look.editable && look.span == span && (look.column == at.column) == lead &&
               SameLook(look.cells, target);
    };
    const Canvas::Batch batch(canvas);
    // A painted cell no longer looks like the seed did, so no cell is painted twice; a paint
    // that changes nothing would never end, and has nothing to do.
    if (const Refusal refusal = canvas.Put(seed, paint); refusal != Refusal::None)
        return refusal;
    if (matches(seed))
        return Refusal::None;
    const int width = canvas.Width();
    // Runs of cells along a row, each filled whole, seeding the rows above and below.
    std::vector<CanvasPoint> pending{seed};
    bool first = true;
    while (!pending.empty()) {
        const CanvasPoint at = pending.back();
        pending.pop_back();
        if (!first && !matches(at))
            continue;
        first = false;
        int left = at.column;
        while (left > 0 && matches({at.row, left - 1}))
            --left;
        int right = at.column;
        while (right + 1 < width && matches({at.row, right + 1}))
            ++right;
        canvas.PutRun(at.row, left, right, paint);
        for (const int row : {at.row - 1, at.row + 1}) {
            if (row < 0 || row >= canvas.Height())
                continue;
            bool inRun = false;
            for (int column = left; column <= right; ++column) {
                const bool match = matches({row, column});
                if (match && !inRun)
                    pending.push_back({row, column});
                inRun = match;
            }
        }
    }
    return Refusal::None;
}
