#pragma once

#include "draw/Canvas.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"

#include <string>
#include <string_view>
#include <vector>

// A rectangle of cells lifted off a canvas, or read from text: what the selection copies, moves,
// flips and pastes. Each column keeps the cells of its character, bytes and marks as they are;
// a wide character keeps its two columns, and one that the rectangle's edge cuts in half leaves
// a space of its look.
struct Block {
    struct Column {
        std::vector<Cell> cells;
        // 1, 2 for a wide character's first column, 0 for its second (which holds no cells).
        int span = 1;
    };

    int rows = 0;
    int columns = 0;
    // Row by row.
    std::vector<Column> cells;
    TextEncoding encoding = TextEncoding::Utf8;

    const Column& At(int row, int column) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

// Whether a block's empty cells cover the cells they land on or leave them as they are. Empty are
// the cells that show nothing of their character on the background a line starts in: what an
// artist left blank around a figure.
enum class Transparency { Opaque, Transparent };

Block Copy(const Canvas& canvas, CanvasRect rect);
// Copies, then erases the rectangle; one change. `refusal`, where given, tells why a cell stayed.
Block Cut(Canvas& canvas, CanvasRect rect, Refusal* refusal = nullptr);
// Puts the block's cells with its top left corner at a point; rows past the canvas's last one
// are left out. A block from a document in another encoding comes in by its characters, those
// the document cannot hold refused.
Refusal Paste(Canvas& canvas, const Block& block, CanvasPoint topLeft,
              Transparency transparency = Transparency::Opaque);
// Lifts the rectangle and puts it down at a point, as one change.
Refusal Move(Canvas& canvas, CanvasRect from, CanvasPoint to);

// The block turned over, each glyph mirrored with it.
Block FlippedHorizontally(const Block& block);
Block FlippedVertically(const Block& block);
// Flips a rectangle of the canvas in place, as one change.
Refusal Flip(Canvas& canvas, CanvasRect rect, bool horizontally);

// The block as text with codes, lines separated by CR LF: the shortest under the rules.
std::string BlockText(const Block& block, PreviewRules rules);
// Text with codes read as a block, as pasting from another program gives it.
Block BlockOfText(std::string_view text, PreviewRules rules, TextEncoding encoding);
