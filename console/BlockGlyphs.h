#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The block elements (U+2580..U+259F) drawn as shapes that fill their cell edge to edge: a face's
// own glyphs leave hairline seams between rows and columns, and art drawn with blocks shows them.
bool IsBlockElement(char32_t c);
// Draws the character into the cell and returns true when it is a block element.
bool DrawBlockElement(QPainter& painter, const QRectF& cell, char32_t c, const QColor& color);
