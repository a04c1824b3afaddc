#include "preview/LinePreparation.h"

#include "model/PlaceholderTokens.h"
#include "platform/Cp1252.h"

#include <bitset>
#include <string_view>

namespace {

// A line that ends with a placeholder and one space loses that space before the substitution.
bool EndsWithPlaceholderAndSpace(std::string_view line) {
    if (!line.ends_with(' '))
        return false;
    line.remove_suffix(1);
    for (const std::string_view token : placeholders::PreviewTokens) {
        if (line.ends_with(token))
            return true;
    }
    return false;
}

// Replaces every occurrence from left to right; the scan goes on behind the inserted text, so a
// step never finds its placeholder in its own replacement. The line is built anew rather than
// spliced in place, so that a long line of placeholders takes time in proportion to its length.
// Returns whether the line changed.
bool ReplaceAll(std::string& line, std::string_view placeholder,
                const std::function<std::string()>& replacement) {
    std::size_t at = line.find(placeholder);
    if (at == std::string::npos)
        return false;
    std::string filled;
    std::size_t from = 0;
    while (at != std::string::npos) {
        filled.append(line, from, at - from);
        filled += replacement();
        from = at + placeholder.size();
        at = line.find(placeholder, from);
    }
    filled.append(line, from);
    line = std::move(filled);
    return true;
}

bool ReplaceAll(std::string& line, std::string_view placeholder, const std::string& text) {
    return ReplaceAll(line, placeholder, [&text] { return text; });
}

// The bytes that follow each '$' and each '%' of a line. Every placeholder holds one of the two
// with a byte after it, so a step whose pair is not among them has nothing to find: art is full
// of '%' and '$' that start no placeholder, and searching it for each in turn cost more than
// drawing it.
class PlaceholderLeads {
public:
    explicit PlaceholderLeads(std::string_view line) {
        Collect(line, '$', afterDollar_);
        Collect(line, '%', afterPercent_);
    }

    bool MayHold(std::string_view placeholder) const {
        const std::size_t lead = placeholder.find_first_of("$%");
        const auto next = static_cast<unsigned char>(placeholder[lead + 1]);
        return (placeholder[lead] == '$' ? afterDollar_ : afterPercent_).test(next);
    }

private:
    static void Collect(std::string_view line, char lead, std::bitset<256>& after) {
        for (std::size_t at = line.find(lead); at != std::string_view::npos && at + 1 < line.size();
             at = line.find(lead, at + 1))
            after.set(static_cast<unsigned char>(line[at + 1]));
    }

    std::bitset<256> afterDollar_;
    std::bitset<256> afterPercent_;
};

// Locale texts in the code page. Recent locales space their parts with characters the code page
// lacks, such as the narrow no-break space before AM and PM; those become plain spaces.
std::string LocalText(QString text) {
    for (QChar& c : text) {
        if (c.isSpace() && cp1252::FromChar(c) == '?')
            c = QLatin1Char(' ');
    }
    return cp1252::FromQString(text);
}

// The format without its time-zone letters, which a clock's long time does not show; letters in
// quoted literal text stay, and so does everything else. A zone in parentheses goes with them.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            result += c;
            continue;
        }
        qsizetype end = i;
        while (end + 1 < format.size() && format[end + 1] == QLatin1Char('t'))
            ++end;
        if (result.endsWith(QLatin1Char('(')) && end + 1 < format.size() &&
            format[end + 1] == QLatin1Char(')')) {
            result.chop(1);
            ++end;
        }
        i = end;
    }
    return result.trimmed();
}

} // namespace

std::string FormatLongTime(const QLocale& locale, const QString& longTimeFormat, QTime time) {
    return LocalText(locale.toString(time, WithoutTimeZone(longTimeFormat)));
}

std::string TimeText(const PreviewClock& clock) {
    return FormatLongTime(clock.locale, clock.locale.timeFormat(QLocale::LongFormat),
                          clock.now().time());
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
    PlaceholderLeads leads(line);
    // A step that filled something in changed what the steps after it may find.
    const auto fill = [&](std::string_view placeholder, const auto& replacement) {
        if (leads.MayHold(placeholder) && ReplaceAll(line, placeholder, replacement))
            leads = PlaceholderLeads(line);
    };
    fill("$1", identity.TargetNick);
    fill("%nn", identity.TargetNickField9);
    fill("%az", identity.TargetNickField12);
    for (char digit = '1'; digit <= '9'; ++digit) {
        const auto position = static_cast<std::size_t>(digit - '1');
        const std::string character = position < identity.TargetNickField9.size()
                                          ? identity.TargetNickField9.substr(position, 1)
                                          : std::string();
        fill(std::string("%c") + digit, character);
    }
    fill("$me", identity.BareNick());
    fill("%mz", identity.NickField12);
    fill("%me", identity.NickField9);
    fill(" $+ ", std::string());
    fill("$time", [&clock] { return TimeText(clock); });
    fill("$date", [&clock] { return DateText(clock); });
    fill("$fulldate", [&clock] { return FullDateText(clock); });
    fill("$chan", identity.Channel);
    fill("%cz", identity.ChannelField20);
    return line;
}

std::string PreparePopupLine(std::string line, const Identity& identity,
                             const PreviewClock& clock) {
    if (EndsWithPlaceholderAndSpace(line))
        line.pop_back();
    return FillPlaceholders(std::move(line), identity, clock);
}

std::string PrepareLine(std::string line, DocumentKind kind, const Identity& identity,
                        const PreviewClock& clock) {
    if (kind == DocumentKind::Art)
        return line;
    return PreparePopupLine(std::move(line), identity, clock);
}

LinesLeftOut PreparePopupLines(const PopupDocument& editor, const Identity& identity,
                               const PreviewClock& clock, PopupLineArray& lines,
                               const PreparationProgress& progress) {
    return PreparePopupLines(editor, editor.Kind(), identity, clock, lines, progress);
}

LinesLeftOut PreparePopupLines(const PopupDocument& editor, DocumentKind kind,
                               const Identity& identity, const PreviewClock& clock,
                               PopupLineArray& lines, const PreparationProgress& progress) {
    lines.StartFor(editor, kind);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = editor.GetLine(static_cast<int>(i));
        if (i > 0 && line.empty() && lines.kind == DocumentKind::Popup)
            break;
        lines.Set(i, PrepareLine(std::move(line), editor.Kind(), identity, clock));
        if (progress && !progress(static_cast<int>(i + 1), static_cast<int>(lines.size())))
            break;
    }
    return lines.kind == DocumentKind::Art ? LinesLeftOut{} : LinesAfterPopup(editor);
}
