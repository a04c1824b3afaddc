#include "preview/PopupPreview.h"

#include "console/ColorConsole.h"
#include "model/ControlCodes.h"
#include "platform/TextFile.h"
#include "preview/ModernRender.h"

PopupPreview::PopupPreview(TColorConsole& console, TextRec& output)
    : console_(console)
    , output_(output) {}

LinesLeftOut PopupPreview::Show(const PopupDocument& editor, const Identity& identity,
                                PopupLineArray& lines, bool monochrome, const PreviewClock& clock) {
    for (std::string& line : lines)
        line.clear();
    StartOver(monochrome, editor.Encoding());
    const LinesLeftOut leftOut = PreparePopupLines(editor, identity, clock, lines);
    Render(lines, identity.Nick);
    return leftOut;
}

void PopupPreview::StartOver(bool monochrome, TextEncoding encoding) {
    monochrome_ = monochrome;
    boldOn_ = underlineOn_ = false;
    ApplyStyle();
    console_.Reset();
    console_.SetEncoding(encoding);
    console_.Font().SetName(QStringLiteral("fixedsys"));
    console_.Font().SetBkColor(White);
    console_.Font().SetColor(Black);
    state_.ForeDigits = "1";
    state_.BackDigits = "0";
}

void PopupPreview::Emit(std::string_view text) {
    textfile::Write(output_, text);
    textfile::Flush(output_);
}

void PopupPreview::SetConsoleColors(ColorValue fore, ColorValue back) {
    if (monochrome_) {
        fore = Black;
        back = White;
    }
    console_.Font().SetBkColor(back);
    console_.Font().SetColor(fore);
}

void PopupPreview::ApplyStyle() {
    console_.Font().SetStyle(boldOn_, underlineOn_);
}

void PopupPreview::LineStart() {
    console_.Font().SetBkColor(White);
    console_.Font().SetColor(Black);
    state_.ForeDigits = "1";
    state_.BackDigits = "0";
    boldOn_ = underlineOn_ = false;
    ApplyStyle();
}

void PopupPreview::Render(const PopupLineArray& lines, const std::string& nick) {
    for (int line = 0; RenderLine(lines, line, nick); ++line) {
    }
}

bool PopupPreview::RenderLine(const PopupLineArray& lines, int index, const std::string& nick) {
    if (rules_ == PreviewRules::Modern)
        return RenderModernLine(console_, output_, lines, index, nick, monochrome_);
    state_.Line = index;
    state_.Column = 1;
    state_.AtEnd = state_.LineStarted = false;
    CodeScanner scanner(lines, state_, [this] { Emit("\r\n"); });
    Emit(nick);
    state_.ForeDigits = "1";
    state_.BackDigits = "0";

    bool codeLeftInCurrent = false;
    for (;;) {
        if (!codeLeftInCurrent)
            state_.Current = scanner.ReadPopupChar();
        codeLeftInCurrent = false;
        if (state_.LineStarted) {
            // The reader has stepped past this line and written its line break.
            LineStart();
            return !state_.AtEnd;
        }
        switch (state_.Current) {
        case codes::Color:
            scanner.ParseColorCode();
            SetConsoleColors(MircIndexToColor(DecimalValue(state_.ForeDigits)),
                             MircIndexToColor(DecimalValue(state_.BackDigits)));
            for (const char c : state_.PassOn)
                Emit(std::string_view(&c, 1));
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
            Emit(std::string_view(&state_.Current, 1));
            break;
        }
    }
}
