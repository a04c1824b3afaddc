/*
 * Edits the canvas as a whole in two ways. Row changes become one text edit handed to Rewrite, and
 * column changes go through ChangeRows as a function run on each row's cells. Resize and Crop
 * combine both under one Step, so that their parts undo together.
 */
#include "draw/CanvasOps.h"

#include "draw/Tools.h"

#include <algorithm>
#include <string>

void InsertRows(Canvas& canvas, int row, int count) {
    if (count <= 0)
        return;
    std::string breaks;
    for (int i = 0; i < count; ++i)
        breaks += "\r\n";
    // Below the last line the breaks go after it, elsewhere before the row.
    const int height = canvas.Height();
    const TextPosition at =
        row >= height
            ? TextPosition{height - 1, static_cast<int>(canvas.RowText(height - 1).size())}
            : TextPosition{std::max(row, 0), 0};
    const EditControl::TextEdit edit{at, at, breaks};
    canvas.Rewrite({&edit, 1});
}

void DeleteRows(Canvas& canvas, int row, int count) {
    const int height = canvas.Height();
    // The count is cut to the rows left below the start, so a caller may ask for too many, as Crop
    // does.
    row = std::clamp(row, 0, height);
    count = std::min(count, height - row);
    if (count <= 0)
        return;
    // Ends at the start of the row after the block, which takes each deleted line's own break with
    // it.
    EditControl::TextEdit edit{{row, 0}, {row + count, 0}, {}};
    if (row + count == height) {
        // The last lines go with the break before them; a canvas keeps one row.
        const int last = height - 1;
        // No row follows to end at. With 5 rows, deleting 2 from row 3 removes from the end of row
        // 2 to the end of row 4. From row 0 one empty line remains.
        edit.to = {last, static_cast<int>(canvas.RowText(last).size())};
        if (row > 0)
            edit.from = {row - 1, static_cast<int>(canvas.RowText(row - 1).size())};
    }
    canvas.Rewrite({&edit, 1});
}

void InsertColumns(Canvas& canvas, int column, int count) {
    if (count <= 0 || column < 0)
        return;
    const Cell blank = canvas.Blank();
    canvas.ChangeRows([&](CanvasRow& row) { row.InsertBlanks(column, count, blank); });
}

void DeleteColumns(Canvas& canvas, int column, int count) {
    if (count <= 0 || column < 0)
        return;
    canvas.ChangeRows([&](CanvasRow& row) { row.Erase(column, count); });
}

void Resize(Canvas& canvas, int columns, int rows) {
    const Canvas::Step step(canvas);
    rows = std::max(rows, 1);
    columns = std::max(columns, 0);
    if (rows > canvas.Height())
        InsertRows(canvas, canvas.Height(), rows - canvas.Height());
    else
        DeleteRows(canvas, rows, canvas.Height() - rows);
    canvas.ChangeRows([&](CanvasRow& row) { row.Truncate(columns); });
    canvas.SetWidth(columns);
}

void Crop(Canvas& canvas, CanvasRect rect) {
    const Canvas::Step step(canvas);
    // The rows below go first, while rect.row still counts from the old top.
    DeleteRows(canvas, rect.row + rect.rows, canvas.Height());
    DeleteRows(canvas, 0, rect.row);
    canvas.ChangeRows([&](CanvasRow& row) {
        // The right edge is cut before columns shift: for column 10 and 5 columns, cut at 15, then
        // erase 10, leaving 5.
        row.Truncate(rect.column + rect.columns);
        row.Erase(0, rect.column);
    });
    canvas.SetWidth(rect.columns);
}

Refusal ClearTo(Canvas& canvas, CellColor background) {
    const Cell blank = canvas.Blank();
    return FillRect(canvas, {0, 0, canvas.Height(), canvas.Width()},
                    Pencil(U' ', blank.fore, background));
}
