#include "preview/LinePreparation.h"

#include "platform/Cp1252.h"

#include <array>
#include <string_view>

namespace {

// A line that ends with one of these loses that final space before the substitution.
// The preview reads at most this much of a line, as a single-line read of the editor may: art
// holds lines of megabytes, and Show would otherwise write all of them through the console.
constexpr std::size_t LongestPreviewedLine = 4096;

constexpr std::array<std::string_view, 20> TrailingSpaceTokens = {
    "%c1 ", "%c2 ", "%c3 ", "%c4 ", "%c5 ", "%c6 ", "%c7 ",   "%c8 ",   "%c9 ",   "$1 ",
    "%nn ", "%az ", "%mz ", "%me ", "$me ", "%cz ", "$time ", "$date ", "$chan ", "$fulldate "};

// Replaces every occurrence from left to right; the scan goes on behind the inserted text, so a
// step never finds its placeholder in its own replacement.
void ReplaceAll(std::string& line, std::string_view placeholder,
                const std::function<std::string()>& replacement) {
    std::size_t at = line.find(placeholder);
    while (at != std::string::npos) {
        const std::string text = replacement();
        line.replace(at, placeholder.size(), text);
        at = line.find(placeholder, at + text.size());
    }
}

void ReplaceAll(std::string& line, std::string_view placeholder, const std::string& text) {
    ReplaceAll(line, placeholder, [&text] { return text; });
}

std::string LocalText(const QString& text) {
    return cp1252::fromQString(text);
}

} // namespace

std::string TimeText(const PreviewClock& clock) {
    // Qt's long time format names the time zone, which a clock's long time does not show.
    QString format = clock.locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return LocalText(clock.locale.toString(clock.now().time(), format.trimmed()));
}

std::string DateText(const PreviewClock& clock) {
    return LocalText(clock.locale.toString(clock.now().date(), QLocale::ShortFormat));
}

std::string FullDateText(const PreviewClock& clock) {
    return LocalText(
        clock.locale.toString(clock.now(), QStringLiteral("ddd MMM dd HH:mm:ss yyyy")));
}

std::string FillPlaceholders(std::string line, const Identity& identity,
                             const PreviewClock& clock) {
    ReplaceAll(line, "$1", identity.TargetNick);
    ReplaceAll(line, "%nn", identity.TargetNickField9);
    ReplaceAll(line, "%az", identity.TargetNickField12);
    for (char digit = '1'; digit <= '9'; ++digit) {
        const auto position = static_cast<std::size_t>(digit - '1');
        const std::string character = position < identity.TargetNickField9.size()
                                          ? identity.TargetNickField9.substr(position, 1)
                                          : std::string();
        ReplaceAll(line, std::string("%c") + digit, character);
    }
    ReplaceAll(line, "$me", identity.BareNick());
    ReplaceAll(line, "%mz", identity.NickField12);
    ReplaceAll(line, "%me", identity.NickField9);
    ReplaceAll(line, " $+ ", std::string());
    ReplaceAll(line, "$time", [&clock] { return TimeText(clock); });
    ReplaceAll(line, "$date", [&clock] { return DateText(clock); });
    ReplaceAll(line, "$fulldate", [&clock] { return FullDateText(clock); });
    ReplaceAll(line, "$chan", identity.Channel);
    ReplaceAll(line, "%cz", identity.ChannelField20);
    return line;
}

bool PreparePopupLines(const PopupDocument& editor, const Identity& identity,
                       const PreviewClock& clock, PopupLineArray& lines) {
    for (int i = 0; i < PopupLineCapacity; ++i) {
        std::string line = editor.GetLine(i);
        if (line.size() > LongestPreviewedLine)
            line.resize(LongestPreviewedLine);
        if (i > 0 && line.empty())
            return false;
        for (const std::string_view token : TrailingSpaceTokens) {
            if (line.ends_with(token)) {
                line.pop_back();
                break;
            }
        }
        lines[static_cast<std::size_t>(i)] = FillPlaceholders(std::move(line), identity, clock);
    }
    return !editor.GetLine(PopupLineCapacity).empty();
}
