#pragma once

#include "draw/Canvas.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"

// Operations on the whole canvas, each one undo step. Rows are lines: inserting rows inserts
// empty lines, deleting them deletes lines. Columns are cut out of, or pushed into, every line
// that reaches them.
void InsertRows(Canvas& canvas, int row, int count);
void DeleteRows(Canvas& canvas, int row, int count);
void InsertColumns(Canvas& canvas, int column, int count);
void DeleteColumns(Canvas& canvas, int column, int count);
// Cuts what lies beyond, adds empty lines below; the canvas is then this wide.
void Resize(Canvas& canvas, int columns, int rows);
// Keeps only the rectangle, moved to the top left.
void Crop(Canvas& canvas, CanvasRect rect);
// Every cell a space on the background.
Refusal ClearTo(Canvas& canvas, CellColor background);
