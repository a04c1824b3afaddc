/*
 * Turns the editor's document into drawn lines. Show prepares the lines, blanks the grid with
 * StartOver and lets Render draw until the popup ends, the room runs out or the progress callback
 * says stop. RenderLine can also be called by itself and relies on the look that StartOver or the
 * line before it left in the target. Modern lines go to RenderModernLine; Classic ones are read by
 * a CodeScanner that shares `state_` with this class. Classic text gathers in `pending_` and has
 * to be written before a colour, a style or a line break changes what follows.
 */
#include "preview/PopupPreview.h"

#include "console/RenderTarget.h"
#include "console/Screen.h"
#include "model/ControlCodes.h"
#include "preview/ModernRender.h"
#include "preview/PreviewRoom.h"

#include <algorithm>

PopupPreview::PopupPreview(RenderTarget& target)
    : target_(target) {}

LinesLeftOut PopupPreview::Show(const PopupDocument& editor, const Identity& identity,
                                PopupLineArray& lines, bool monochrome, const PreviewClock& clock,
                                const Progress& progress) {
    lines.ClearFrom(0);
    linesShown_ = 0;
    stopped_ = false;
    int prepared = 0;
    // Preparing fills the first half of the progress and rendering the second: with 10 lines the
    // total is 20, and the first rendered line reports 11. Without a callback nothing stops the
    // work.
    const auto step = [&](int done, int total) {
        stopped_ = progress && !progress(done, total);
        return !stopped_;
    };
    const LinesLeftOut leftOut =
        PreparePopupLines(editor, identity, clock, lines, [&](int done, int total) {
            prepared = total;
            return step(done, 2 * total);
        });
    // Runs even after a stop during preparation, so the grid is then blank instead of holding the
    // previous preview.
    StartOver(monochrome, editor.Encoding());
    if (!stopped_)
        Render(lines, identity.Nick,
               [&](int shown) { return step(prepared + shown, 2 * prepared); });
    return leftOut;
}

// The comparison is strict: with 100 rows at most and the cursor on row 98 there is room for 2, so
// a line counted at 1 row fits and one counted at 2 does not. The nick counts in bytes, which can
// only overestimate its width.
bool PopupPreview::FitsLine(const PopupLineArray& lines, int index, const std::string& nick) const {
    const Screen& grid = target_.Grid();
    return RowsFewerThan(lines[static_cast<std::size_t>(index)], static_cast<int>(nick.size()),
                         grid.Cols(), grid.MaxRows() - grid.CursorRow());
}

void PopupPreview::StartOver(bool monochrome, TextEncoding encoding) {
    // Must come first: ApplyStyle writes what is pending, and text left from an earlier preview
    // would land in the target.
    pending_.clear();
    monochrome_ = monochrome;
    boldOn_ = underlineOn_ = false;
    ApplyStyle();
    const DefaultColours start = StartColours();
    // The grid is blanked in the background in force.
    target_.SetColors(start.fore, blankMark_.value_or(start.back));
    target_.Restart(QStringLiteral("fixedsys"), encoding);
    // Undoes the blank mark, which is meant for the blanked cells and not for text.
    target_.SetColors(start.fore, start.back);
    state_.ForeDigits = "1";
    state_.BackDigits = "0";
}

void PopupPreview::Emit(std::string_view text) {
    pending_ += text;
}

void PopupPreview::WritePending() {
    if (pending_.empty())
        return;
    // Cleared first, so that a write that fails leaves nothing to be written twice; both buffers
    // keep their room for the next runs.
    writing_.swap(pending_);
    pending_.clear();
    target_.Write(writing_);
}

void PopupPreview::SetColors(ColorValue fore, ColorValue back) {
    // Waiting text belongs to the old colours, so it goes out before they change.
    WritePending();
    if (monochrome_) {
        fore = Black;
        back = White;
    }
    target_.SetColors(fore, back);
}

void PopupPreview::ApplyStyle() {
    WritePending();
    target_.SetStyle(boldOn_, underlineOn_, false, false);
}

DefaultColours PopupPreview::StartColours() const {
    return rules_ == PreviewRules::Modern && !monochrome_ ? defaults_ : BlackOnWhite;
}

// Sets the target's colours directly, without writing pending text first, so the caller must have
// written it; RenderLine does.
void PopupPreview::LineStart() {
    const DefaultColours start = StartColours();
    target_.SetColors(start.fore, start.back);
    state_.ForeDigits = "1";
    state_.BackDigits = "0";
    boldOn_ = underlineOn_ = false;
    ApplyStyle();
}

void PopupPreview::Render(const PopupLineArray& lines, const std::string& nick,
                          const std::function<bool(int shown)>& rendered) {
    // `more` is tested first, so no line past the popup's end is measured. The first line that
    // does not fit ends the preview, even if a shorter one follows.
    for (bool more = true; more && FitsLine(lines, linesShown_, nick);) {
        more = RenderLine(lines, linesShown_, nick);
        if (!rendered(++linesShown_))
            return;
    }
}

bool PopupPreview::RenderLine(const PopupLineArray& lines, int index, const std::string& nick) {
    if (rules_ == PreviewRules::Modern)
        return RenderModernLine(target_, lines, index, nick, monochrome_, StartColours());
    state_.Line = index;
    state_.Column = 1;
    state_.AtEnd = state_.LineStarted = false;
    // The scanner calls this at the line break; the waiting text must be written before it, or it
    // would appear on the next row.
    CodeScanner scanner(lines, state_, [this] {
        WritePending();
        target_.EndLine();
    });
    Emit(nick);
    state_.ForeDigits = "1";
    state_.BackDigits = "0";

    // Set when parsing a colour code stopped on another code, such as bold right after the digits.
    // That code is already in `Current`, and reading again would skip it.
    bool codeLeftInCurrent = false;
    for (;;) {
        if (!codeLeftInCurrent)
            state_.Current = scanner.ReadPopupChar();
        codeLeftInCurrent = false;
        if (state_.LineStarted) {
            // The reader has stepped past this line and written its line break.
            WritePending();
            LineStart();
            return !state_.AtEnd;
        }
        switch (state_.Current) {
        case codes::Color:
            scanner.ParseColorCode();
            SetColors(MircIndexToColor(DecimalValue(state_.ForeDigits)),
                      MircIndexToColor(DecimalValue(state_.BackDigits)));
            // Characters the parser took but did not use are shown after the colour change, in the
            // new colours.
            Emit(state_.PassOn);
            codeLeftInCurrent = codes::IsCode(state_.Current);
            break;
        case codes::Bold:
            boldOn_ = !boldOn_;
            ApplyStyle();
            break;
        case codes::Underline:
            underlineOn_ = !underlineOn_;
            ApplyStyle();
            break;
        default:
            Emit(scanner.ReadTextRun());
            break;
        }
    }
}
