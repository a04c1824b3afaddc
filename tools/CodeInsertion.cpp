#include "tools/CodeInsertion.h"

#include "model/ControlCodes.h"
#include "model/PopupArrays.h"

void InsertAtCaret(PopupDocument& document, std::string_view text) {
    const int offset = document.GetCaret();
    const LineColumn at = CaretToLineColumn(document, offset);
    std::string line = document.GetLine(at.line);
    line.insert(static_cast<std::size_t>(at.column), text);
    document.SetLine(at.line, line);
    document.SetCaret(offset + static_cast<int>(text.size()));
}

void DeleteBeforeCaret(PopupDocument& document) {
    const int offset = document.GetCaret();
    const LineColumn at = CaretToLineColumn(document, offset);
    if (at.column == 0) {
        // At a line start nothing is removed, and the caret stays where it is.
        document.SetCaret(offset);
        return;
    }
    std::string line = document.GetLine(at.line);
    line.erase(static_cast<std::size_t>(at.column - 1), 1);
    document.SetLine(at.line, line);
    document.SetCaret(offset - 1);
}

std::string PaintCode(ColorValue foreground, ColorValue background) {
    return FpaintCode(foreground) + "," + std::to_string(ColorToMircIndex(background));
}

std::string FpaintCode(ColorValue foreground) {
    return std::string(1, codes::Color) + std::to_string(ColorToMircIndex(foreground));
}
