#include "preview/ModernRender.h"

#include "console/ColorConsole.h"
#include "platform/TextFile.h"
#include "preview/ModernScanner.h"

namespace {

void Emit(TextRec& output, std::string_view text) {
    textfile::Write(output, text);
    textfile::Flush(output);
}

// The colours a style shows: the defaults where it names none, swapped while reversed.
void ApplyStyle(TFixedFont& font, const ModernStyle& style, bool monochrome) {
    ColorValue fore = style.fore.value_or(Black);
    ColorValue back = style.back.value_or(White);
    if (style.reverse)
        std::swap(fore, back);
    if (monochrome) {
        fore = Black;
        back = White;
    }
    if (font.BkColor() != back)
        font.SetBkColor(back);
    if (font.Color() != fore)
        font.SetColor(fore);
    if (font.Bold() != style.bold || font.Underline() != style.underline ||
        font.Italic() != style.italic || font.StrikeOut() != style.strikeThrough)
        font.SetStyle(style.bold, style.underline, style.italic, style.strikeThrough);
}

} // namespace

bool RenderModernLine(TColorConsole& console, TextRec& output, const PopupLineArray& lines,
                      int index, const std::string& nick, bool monochrome) {
    TFixedFont& font = console.Font();
    Emit(output, nick);
    ScanModernLine(lines[static_cast<std::size_t>(index)],
                   [&](std::string_view text, const ModernStyle& style) {
                       ApplyStyle(font, style, monochrome);
                       Emit(output, text);
                   });
    Emit(output, "\r\n");
    ApplyStyle(font, {}, false);
    return !lines.EndsAfter(static_cast<std::size_t>(index));
}
