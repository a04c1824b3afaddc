#pragma once

#include "model/DefaultColours.h"
#include "model/Palette.h"
#include "model/PopupArrays.h"
#include "preview/CodeScanner.h"
#include "preview/LinePreparation.h"
#include "preview/PreviewRules.h"

#include <functional>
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

    // Hears how far Show is, in steps of its work: preparing each line, then rendering each;
    // false stops the Show there, with the lines rendered so far.
    using Progress = std::function<bool(int done, int total)>;

    // One complete preview; returns the lines of the editor that the popup leaves out.
    // Monochrome shows every colour code as black on white. The lines that do not fit in the
    // rows the grid may reach are not shown.
    LinesLeftOut Show(const PopupDocument& editor, const Identity& identity, PopupLineArray& lines,
                      bool monochrome, const PreviewClock& clock = {},
                      const Progress& progress = {});
    // How many lines of the popup the last Show rendered.
    int LinesShown() const { return linesShown_; }
    // Whether the last Show was stopped by its progress.
    bool Stopped() const { return stopped_; }

    // Whether line `index` fits below the cursor in the rows the grid may reach.
    bool FitsLine(const PopupLineArray& lines, int index, const std::string& nick) const;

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
    // `rendered` hears how many lines are rendered; false stops there.
    void Render(const PopupLineArray& lines, const std::string& nick,
                const std::function<bool(int shown)>& rendered);
    void SetColors(ColorValue fore, ColorValue back);
    void ApplyStyle();
    // Text waits until the style changes or the line ends, then goes in one write.
    void Emit(std::string_view text);
    void WritePending();

    RenderTarget& target_;
    ScanState state_;
    std::string pending_;
    std::string writing_;
    int linesShown_ = 0;
    bool stopped_ = false;
    bool boldOn_ = false;
    bool underlineOn_ = false;
    bool monochrome_ = false;
    PreviewRules rules_ = PreviewRules::Classic;
    DefaultColours defaults_;
    std::optional<ColorValue> blankMark_;
};
