#pragma once

#include "model/DefaultColours.h"
#include "model/Palette.h"
#include "model/PopupArrays.h"
#include "preview/CodeScanner.h"
#include "preview/LinePreparation.h"
#include "preview/PreviewRules.h"

#include <optional>
#include <string_view>

class RenderTarget;

// Shows the popup in a render target as a channel window would: each line after the bracketed
// nick, placeholders filled in, colour codes as colours, bold and underline codes as the font's
// style. The text between two codes goes in one write, which takes a fraction of the time of a
// write per character on art of long lines.
class PopupPreview {
public:
    explicit PopupPreview(RenderTarget& target);

    // One complete preview; returns the lines of the editor that the popup leaves out.
    // Monochrome shows every colour code as black on white. The grid grows to hold the popup,
    // within the cell limit; the lines beyond that limit are not shown.
    LinesLeftOut Show(const PopupDocument& editor, const Identity& identity, PopupLineArray& lines,
                      bool monochrome, const PreviewClock& clock = {});
    // How many lines of the popup the last Show rendered.
    int LinesShown() const { return linesShown_; }

    // Grows the grid, with room to spare, when the prepared lines may need more rows than it
    // has, up to the cell limit. True when the grid changed, which blanks it.
    bool MakeRoom(const PopupLineArray& lines, const std::string& nick);
    // Whether line `index` fits in the grid below the cursor.
    bool RoomFor(const PopupLineArray& lines, int index, const std::string& nick) const;

    const ScanState& State() const { return state_; }
    void SetRules(PreviewRules rules) { rules_ = rules; }
    PreviewRules Rules() const { return rules_; }
    // The colours a line starts in under the Modern rules.
    void SetDefaultColours(DefaultColours colours) { defaults_ = colours; }
    // The colours every line starts in, and blank cells take: the default colours under the
    // Modern rules, black on white under the Classic ones and in monochrome.
    DefaultColours StartColours() const;
    // Blank cells take this background instead, which no line can give them, so that a reader
    // of the cells can tell them from written ones.
    void MarkBlanks(ColorValue mark) { blankMark_ = mark; }

    // A blank grid in the colours, style and face that a preview starts with, reading the text
    // in the document's encoding.
    void StartOver(bool monochrome, TextEncoding encoding);
    // Sets the colours and style that every line starts with.
    void LineStart();
    // Renders line `index` of the prepared lines at the cursor, from its nick prefix to its line
    // break, in the colours and style the target holds; false when the popup ends after it.
    bool RenderLine(const PopupLineArray& lines, int index, const std::string& nick);

private:
    void Render(const PopupLineArray& lines, const std::string& nick);
    void SetColors(ColorValue fore, ColorValue back);
    void ApplyStyle();
    // Text waits until the style changes or the line ends, then goes in one write.
    void Emit(std::string_view text);
    void WritePending();

    RenderTarget& target_;
    ScanState state_;
    std::string pending_;
    int linesShown_ = 0;
    bool boldOn_ = false;
    bool underlineOn_ = false;
    bool monochrome_ = false;
    PreviewRules rules_ = PreviewRules::Classic;
    DefaultColours defaults_;
    std::optional<ColorValue> blankMark_;
};
