#pragma once

#include "draw/Canvas.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"
#include "draw/Paint.h"

// The text tool's cell cursor: a typed character goes into the cell under it and the cursor
// steps past it; Backspace steps back and erases; a new line starts under where typing began.
class TextCursor {
public:
    CanvasPoint At() const { return at_; }
    void MoveTo(CanvasPoint at);
    // Arrow keys: stays at column 0 or right of it, and on the canvas's rows or the rows a view
    // offers below them (typing there adds lines).
    void Move(const Canvas& canvas, int rows, int columns, int rowsOffered = 0);

    // Writes the character in the look's colours and styles.
    Refusal Type(Canvas& canvas, char32_t character, const Paint& look);
    void Backspace(Canvas& canvas);
    void NewLine(const Canvas& canvas, int rowsOffered = 0);

private:
    CanvasPoint at_;
    // The column typing on the row started in, where a new line goes back to, as an editor's
    // goes to the line's start: arrows that mend what was typed leave it.
    int home_ = 0;
    // Nothing typed yet on the row the cursor came to: the next character sets home_.
    bool rowStarts_ = true;
};
