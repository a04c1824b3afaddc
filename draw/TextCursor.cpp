#include "draw/TextCursor.h"

#include <algorithm>

void TextCursor::MoveTo(CanvasPoint at) {
    at_ = {std::max(at.row, 0), std::max(at.column, 0)};
    home_ = at_.column;
    rowStarts_ = true;
}

namespace {

int LastRow(const Canvas& canvas, int rowsOffered) {
    return std::max({canvas.Height(), rowsOffered, 1}) - 1;
}

} // namespace

void TextCursor::Move(const Canvas& canvas, int rows, int columns, int rowsOffered) {
    const int row = at_.row;
    at_.row = std::clamp(at_.row + rows, 0, LastRow(canvas, rowsOffered));
    at_.column = std::max(at_.column + columns, 0);
    // A step left lands on a wide character's first column, not its second.
    if (columns < 0 && canvas.At(at_).span == 0)
        --at_.column;
    rowStarts_ = rowStarts_ || at_.row != row;
}

Refusal TextCursor::Type(Canvas& canvas, char32_t character, const Paint& look) {
    const Refusal refusal = canvas.Put(at_, Pencil(character, look.fore, look.back, look.styles));
    if (refusal != Refusal::None)
        return refusal;
    if (rowStarts_)
        home_ = at_.column;
    rowStarts_ = false;
    at_.column += ColumnsOf(character, canvas.Encoding());
    return refusal;
}

void TextCursor::Backspace(Canvas& canvas) {
    if (at_.column == 0)
        return;
    --at_.column;
    if (canvas.At(at_).span == 0)
        --at_.column;
    // The cell goes blank on the colour it showed, so a word typed on a colour leaves no hole.
    // Its own colours and reverse say that colour as the text did: the default background and
    // the default text colour behind a reversed cell have no other way to be written.
    const Cell look = canvas.At(at_).look;
    canvas.Put(at_, Pencil(U' ', look.fore, look.back, look.styles & cellstyle::Reverse));
}

void TextCursor::NewLine(const Canvas& canvas, int rowsOffered) {
    at_ = {std::min(at_.row + 1, LastRow(canvas, rowsOffered)), home_};
    rowStarts_ = true;
}
