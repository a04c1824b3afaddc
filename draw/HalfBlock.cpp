#include "draw/HalfBlock.h"

#include "draw/Shapes.h"
#include "draw/Tools.h"

namespace {

constexpr char32_t UpperHalf = U'\u2580';
constexpr char32_t LowerHalf = U'\u2584';
constexpr char32_t FullBlock = U'\u2588';

struct PixelPair {
    CellColor upper;
    CellColor lower;
};

PixelPair PixelsOf(const Cell& cell) {
    const CellColor text = TextColorOf(cell);
    const CellColor background = BackgroundOf(cell);
    switch (cell.character) {
    case UpperHalf:
        return {text, background};
    case LowerHalf:
        return {background, text};
    case FullBlock:
        return {text, text};
    default:
        return {background, background};
    }
}

// A shown colour as a cell's background: the default background is the default there.
CellColor AsBackground(CellColor colour) {
    return colour == ShownDefaultBackground ? DefaultColor : colour;
}

// The paint that shows two pixels, leaving a colour that does not show as it was. The default
// text colour can only be a text colour, and the default background only a background.
Paint PaintFor(const Cell& cell, PixelPair pixels) {
    if (pixels.upper == pixels.lower) {
        // The background shows under a full block too, so only the default text colour, which
        // no background can be, takes one; every other colour is a blank of it.
        const bool full = pixels.upper == DefaultColor;
        Paint paint = full ? Pencil(FullBlock, DefaultColor, cell.back)
                           : Pencil(U' ', cell.fore, AsBackground(pixels.upper));
        paint.parts &= static_cast<std::uint8_t>(full ? ~Paint::Back : ~Paint::Fore);
        return paint;
    }
    const bool upperForm = pixels.upper != ShownDefaultBackground && pixels.lower != DefaultColor;
    const bool lowerForm = pixels.lower != ShownDefaultBackground && pixels.upper != DefaultColor;
    // The form whose text colour or background is already in place, where both can show them.
    const bool lower =
        !upperForm ||
        (lowerForm && (cell.fore == pixels.lower || cell.back == AsBackground(pixels.upper)));
    return lower ? Pencil(LowerHalf, pixels.lower, AsBackground(pixels.upper))
                 : Pencil(UpperHalf, pixels.upper, AsBackground(pixels.lower));
}

} // namespace

CellColor PixelAt(const Canvas& canvas, CanvasPoint pixel) {
    // Division rounds toward zero: the pixel row just above the canvas would be row 0's.
    const int row = pixel.row < 0 ? -1 : pixel.row / 2;
    const PixelPair pixels = PixelsOf(canvas.At({row, pixel.column}).look);
    return pixel.row % 2 == 0 ? pixels.upper : pixels.lower;
}

Refusal PutPixel(Canvas& canvas, CanvasPoint pixel, CellColor colour) {
    if (pixel.row < 0 || pixel.column < 0)
        return Refusal::None;
    const CanvasPoint at{pixel.row / 2, pixel.column};
    const Cell cell = canvas.At(at).look;
    PixelPair pixels = PixelsOf(cell);
    (pixel.row % 2 == 0 ? pixels.upper : pixels.lower) = colour;
    return canvas.Put(at, PaintFor(cell, pixels));
}

namespace {

CanvasRect PixelBounds(const Canvas& canvas) {
    return {0, 0, 2 * canvas.Height(), canvas.Width()};
}

} // namespace

Refusal DrawPixelLine(Canvas& canvas, CanvasPoint from, CanvasPoint to, CellColor colour) {
    return PaintShape(
        canvas, PixelBounds(canvas), [&](auto&& plot) { ForEachLinePoint(from, to, plot); },
        [&](CanvasPoint pixel) { return PutPixel(canvas, pixel, colour); });
}

Refusal DrawPixelRectangle(Canvas& canvas, CanvasRect pixels, CellColor colour, bool filled) {
    return PaintShape(
        canvas, PixelBounds(canvas),
        [&](auto&& plot) { ForEachRectanglePoint(pixels, filled, plot); },
        [&](CanvasPoint pixel) { return PutPixel(canvas, pixel, colour); });
}
