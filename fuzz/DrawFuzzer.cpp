// The canvas on any document, in both encodings and under both rule sets, with a run of tools,
// block moves and row and column operations: nothing crashes, undoing every step gives back the
// document byte for byte, and redoing them gives back the drawn one.
#include "draw/Block.h"
#include "draw/Canvas.h"
#include "draw/CanvasOps.h"
#include "draw/Tools.h"
#include "model/Palette.h"
#include "model/PopupDocument.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// In each group the first byte picks the tool and its variant, and the other five give positions,
// colours, characters and counts.
constexpr std::size_t OperationBytes = 6;
// Blocks, a box corner and a double-width ideograph are among them, which Windows-1252 cannot
// encode, so both encodings meet characters they treat differently.
constexpr std::array<char32_t, 8> Characters = {U'a',      U' ', U'\u2588', U'\u2580',
                                                U'\u2554', U'/', U'\u5b57', U'\u00e9'};

void Operate(Canvas& canvas, const std::uint8_t* op) {
    // Read anew for each operation, since rows come and go; a height of 0 would make the
    // remainders below divide by zero.
    const int height = canvas.Height();
    if (height == 0)
        return;
    // The two extra columns let operations begin to the right of the widest row.
    const int width = canvas.Width() + 2;
    const CanvasPoint at{op[1] % height, op[2] % width};
    const CanvasPoint other{op[3] % height, op[4] % width};
    const CanvasRect rect = SpanOf(at, other);
    const CellColor text = IndexedColor(op[5] % 16);
    const CellColor background = IndexedColor((op[5] >> 4) % 16);
    const Paint pencil = Pencil(Characters[op[3] % Characters.size()], text, background);
    // Tool and variant share one byte: 4 and 22 both leave 4 and reach Flip, but only 22 has bit
    // 16 set.
    switch (op[0] % 9) {
    case 0:
        canvas.Put(at, pencil);
        break;
    case 1:
        canvas.BeginStroke();
        DrawLine(canvas, at, other, Brush(background));
        canvas.Put(other, Erase(canvas.Blank()));
        canvas.EndStroke();
        break;
    case 2:
        DrawRectangle(canvas, rect, pencil, (op[0] & 16) != 0);
        break;
    case 3:
        FloodFill(canvas, at, Brush(text));
        break;
    case 4:
        Flip(canvas, rect, (op[0] & 16) != 0);
        break;
    case 5:
        Move(canvas, rect, {op[5] % height, op[0] % width});
        break;
    case 6:
        Paste(canvas, Copy(canvas, rect), other,
              (op[0] & 16) != 0 ? Transparency::Transparent : Transparency::Opaque);
        break;
    case 7:
        ((op[0] & 16) != 0 ? InsertColumns : DeleteColumns)(canvas, at.column, 1 + op[3] % 3);
        break;
    default:
        // A canvas of one row is spared deletion but may still grow. The count of 1 to 3 can
        // exceed the rows that are left from at.row on.
        if (height > 1 || (op[0] & 16) != 0)
            ((op[0] & 16) != 0 ? InsertRows : DeleteRows)(canvas, at.row, 1 + op[3] % 3);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The operations lie at the end and the text takes what remains: with 20 bytes and data[1] =
    // 10, two operations take 12 bytes and the text 6. Short input lowers the number of
    // operations.
    const std::size_t operations = std::min<std::size_t>(data[1] % 8, (size - 2) / OperationBytes);
    const std::size_t textSize = size - 2 - operations * OperationBytes;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), textSize);

    EditControl control;
    control.SetEncoding((data[0] & 1) != 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    // As every document reaches the editor: lines apart at CR LF, holding no other break.
    control.SetAllText(NormalizeLineBreaks(std::string(text)));
    // Taken after the encoding and line breaks are settled, so undo is compared with the loaded
    // text, not with the raw input.
    const std::string before = control.Text().Text();
    Canvas canvas(control, (data[0] & 2) != 0 ? PreviewRules::Modern : PreviewRules::Classic);
    for (std::size_t i = 0; i < operations; ++i)
        Operate(canvas, data + 2 + textSize + i * OperationBytes);

    const std::string drawn = control.Text().Text();
    // Undoing goes on until no step is left, so the check also needs loading the text to have left
    // no step of its own.
    while (control.Text().CanUndo())
        control.Undo();
    if (control.Text().Text() != before)
        std::abort();
    while (control.Text().CanRedo())
        control.Redo();
    if (control.Text().Text() != drawn)
        std::abort();
    return 0;
}
