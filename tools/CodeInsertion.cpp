#include "tools/CodeInsertion.h"

#include "model/ControlCodes.h"
#include "model/PopupDocument.h"
#include "model/Utf8.h"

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
    // A UTF-8 character goes as a whole, all of its bytes.
    const std::size_t from = document.Encoding() == TextEncoding::Utf8
                                 ? utf8::PreviousBoundary(line, static_cast<std::size_t>(at.column))
                                 : static_cast<std::size_t>(at.column - 1);
    const auto removed = static_cast<int>(static_cast<std::size_t>(at.column) - from);
    line.erase(from, static_cast<std::size_t>(removed));
    document.SetLine(at.line, line);
    document.SetCaret(offset - removed);
}

std::string TextAfterCaret(const PopupDocument& document) {
    const LineColumn at = CaretToLineColumn(document, document.GetCaret());
    return document.GetLine(at.line).substr(static_cast<std::size_t>(at.column));
}

namespace {

// A code takes at most two digits per index, so a second digit keeps a following digit text.
std::string IndexDigits(std::int32_t index, std::string_view following) {
    std::string digits = std::to_string(index);
    if (digits.size() < 2 && !following.empty() && IsDigit(following.front()))
        digits.insert(0, 1, '0');
    return digits;
}

} // namespace

std::string ColourCode(std::int32_t foreground, std::optional<std::int32_t> background,
                       std::string_view following) {
    std::string code(1, codes::Color);
    if (background) {
        // The comma after the foreground keeps it from taking a following digit.
        return code + std::to_string(foreground) + "," + IndexDigits(*background, following);
    }
    code += IndexDigits(foreground, following);
    // A comma and a digit right after a code would become its background. Bold on and off again
    // ends the code there and changes nothing else, in the preview and in every client.
    if (following.size() >= 2 && following[0] == ',' && IsDigit(following[1]))
        code += std::string(2, codes::Bold);
    return code;
}

std::string PaintCode(ColorValue foreground, ColorValue background, std::string_view following) {
    return ColourCode(ColorToMircIndex(foreground), ColorToMircIndex(background), following);
}

std::string FpaintCode(ColorValue foreground, std::string_view following) {
    return ColourCode(ColorToMircIndex(foreground), std::nullopt, following);
}
