#pragma once

#include <QPointF>
#include <QRawFont>

class QPainter;

// Draws a run of cp1252 bytes with one glyph per cell, every advance exactly one cell wide, so
// that text in any face or style sits on the grid.
void DrawCells(QPainter& painter, const QRawFont& font, QPointF baselineStart, const char* chars,
               int count, int cellWidth, bool underline);
