#pragma once

#include <QPointF>
#include <QRawFont>
#include <array>

class QPainter;

// The glyph of every cp1252 byte in a face, looked up once per face.
using GlyphTable = std::array<quint32, 256>;
GlyphTable GlyphsOf(const QRawFont& font);

// Draws a run of cp1252 bytes with one glyph per cell, every advance exactly one cell wide, so
// that text in any face or style sits on the grid.
void DrawCells(QPainter& painter, const QRawFont& font, const GlyphTable& glyphs,
               QPointF baselineStart, const char* chars, int count, int cellWidth, bool underline);
