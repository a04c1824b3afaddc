/*
 * Draws one prepared line by letting ScanModernLine split it into styled stretches and setting
 * colours and style on the target before each one. The nick goes out first, in whatever look the
 * target already holds, so the caller must have left it in the starting one.
 */
#include "preview/ModernRender.h"

#include "console/RenderTarget.h"
#include "preview/ModernScanner.h"

namespace {

// The colours a style shows: the defaults where it names none, swapped while reversed.
void ApplyStyle(RenderTarget& target, const ModernStyle& style, bool monochrome,
                const DefaultColours& start) {
    ColorValue fore = style.fore.value_or(start.fore);
    ColorValue back = style.back.value_or(start.back);
    if (style.reverse)
        std::swap(fore, back);
    if (monochrome) {
        fore = Black;
        back = White;
    }
    target.SetColors(fore, back);
    target.SetStyle(style.bold, style.underline, style.italic, style.strikeThrough);
}

} // namespace

bool RenderModernLine(RenderTarget& target, const PopupLineArray& lines, int index,
                      const std::string& nick, bool monochrome, const DefaultColours& start) {
    target.Write(nick);
    ScanModernLine(lines[static_cast<std::size_t>(index)],
                   [&](std::string_view text, const ModernStyle& style) {
                       ApplyStyle(target, style, monochrome, start);
                       target.Write(text);
                   });
    target.EndLine();
    // Monochrome is passed as false, so the next line's nick and text begin in exactly the `start`
    // colours.
    ApplyStyle(target, {}, false, start);
    return !lines.EndsAfter(static_cast<std::size_t>(index));
}
