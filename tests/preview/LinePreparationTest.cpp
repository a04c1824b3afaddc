/*
 * Checks how the text of a document becomes the lines a preview shows: placeholders are filled in
 * from an identity and a clock, a space after a final placeholder is dropped, and a popup ends at
 * its first empty line after the first. Most tests go through Prepare, which returns the finished
 * lines; some call the filling step alone, to compare with it or to see the order of its
 * replacements. Clock and locale are fixed, so the expected times hold on any machine. Art takes
 * the same path but keeps its text.
 */
#include "preview/LinePreparation.h"
#include "tests/support/LinesOf.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

namespace {

PreviewClock FixedClock() {
    PreviewClock clock;
    clock.now = [] { return QDateTime(QDate(1997, 6, 5), QTime(14, 3, 9)); };
    clock.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return clock;
}

// Drops the empty lines at the end of the array, so these tests cannot tell how many there were.
// One line is kept even if it is empty, so that callers may use front().
std::vector<std::string> Prepare(const std::string& text, const Identity& id) {
    PopupLineArray lines;
    PreparePopupLines(StringDocument(text), id, FixedClock(), lines);
    std::vector<std::string> out = LinesOf(lines);
    while (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

} // namespace

TEST(PreparePopupLines, Placeholders) {
    // With a nick of nine letters each of %c1 to %c9 has a letter of its own; "%c10" is then %c1
    // followed by a 0.
    Identity nine = SampleIdentity();
    BuildIdentityFields(nine, "Alpha", "ABCDEFGHI", "#chan");
    const struct {
        const char* line;
        const Identity& id;
        std::string expected;
    } cases[] = {
        {"Hi $me $+ 's", SampleIdentity(), "Hi Alpha's"},
        {"Hello $1 ", SampleIdentity(), "Hello Beta"},
        {"x $1  ", SampleIdentity(), "x Beta  "},
        {"$10", SampleIdentity(), "Beta0"},
        {"%c3|%c10", nine, "C|A0"},
        {"%c9|%c1", nine, "I|A"},
        {"%chan a$+b a $+ b", SampleIdentity(), "%chan a$+b ab"},
        {"[%nn][%az][%mz][%me][%cz]", SampleIdentity(),
         "[   Beta  ][    Beta    ][    Alpha   ][  Alpha  ][        #chan       ]"},
        {"$chan $fulldate", SampleIdentity(), "#chan Thu Jun 05 14:03:09 1997"},
        {"$time $date", SampleIdentity(), "2:03:09 PM 6/5/97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prepare(c.line, c.id).front(), c.expected) << c.line;
}

TEST(PreparePopupLines, OrderEffects) {
    Identity id = SampleIdentity();
    // Only TargetNick changes; the centred form that %nn stands for still holds Beta. "$1" becomes
    // "%nn$1", then the %nn in it becomes "   Beta  ", and the inserted $1 stays.
    id.TargetNick = "%nn$1";
    // Step 1 does not search its own insertion again; step 2 does search it.
    EXPECT_EQ(FillPlaceholders("$1", id, FixedClock()), "   Beta  $1");
}

TEST(PreparePopupLines, LinesUpToTheFirstEmptyOne) {
    EXPECT_EQ(Prepare("a\r\n\r\nb", SampleIdentity()), std::vector<std::string>({"a"}));
    // An empty first line does not end the popup.
    EXPECT_EQ(Prepare("\r\nx", SampleIdentity()), std::vector<std::string>({"", "x"}));
    Identity noTarget = SampleIdentity();
    noTarget.TargetNick.clear();
    // The middle line is empty only after filling in. The end is looked for in the text as typed,
    // so "c" is kept.
    EXPECT_EQ(Prepare("a\r\n$1\r\nc", noTarget), std::vector<std::string>({"a", "", "c"}));
}

// The array takes 101 lines. The line break after the last "x" starts an empty line that is not
// counted as left out, but "extra" in that place is one line too many.
TEST(PreparePopupLines, TellsWhenLinesAreLeftOut) {
    std::string text;
    for (int i = 0; i < 101; ++i)
        text += "x\r\n";
    PopupLineArray lines;
    EXPECT_EQ(PreparePopupLines(StringDocument(text), SampleIdentity(), FixedClock(), lines).count,
              0);
    const LinesLeftOut more =
        PreparePopupLines(StringDocument(text + "extra"), SampleIdentity(), FixedClock(), lines);
    EXPECT_EQ(more.reason, LinesLeftOut::Reason::Capacity);
    EXPECT_EQ(more.count, 1);
    // Index 100 is the last place for text, and it is filled before anything is left out.
    EXPECT_EQ(lines[100], "x");
    const LinesLeftOut afterEmpty = PreparePopupLines(StringDocument("one\r\n\r\nthree\r\n\r\n"),
                                                      SampleIdentity(), FixedClock(), lines);
    EXPECT_EQ(afterEmpty.reason, LinesLeftOut::Reason::EmptyLine);
    EXPECT_EQ(afterEmpty.count, 2) << "the empty line and three; the empty end carries nothing";
}

// The expected text is the filled-in line with or without its last space, so the table tests only
// the dropping and not the values. The space goes only if it is a single one, ends the line and
// follows a token in its exact case.
TEST(PreparePopupLines, TrailingSpaceTokens) {
    const Identity& id = SampleIdentity();
    const struct {
        const char* line;
        bool losesItsSpace;
    } cases[] = {
        {"a %c1 ", true},
        {"a %c2 ", true},
        {"a %c3 ", true},
        {"a %c4 ", true},
        {"a %c5 ", true},
        {"a %c6 ", true},
        {"a %c7 ", true},
        {"a %c8 ", true},
        {"a %c9 ", true},
        {"a $1 ", true},
        {"a %nn ", true},
        {"a %az ", true},
        {"a %mz ", true},
        {"a %me ", true},
        {"a $me ", true},
        {"a %cz ", true},
        {"a $time ", true},
        {"a $date ", true},
        {"a $chan ", true},
        {"a $fulldate ", true},
        {"$1 ", true},
        // Not a token, or not at the very end of the line.
        {"a %chan ", false},
        {"a x$+ ", false},
        {"a %c0 ", false},
        {"a %C1 ", false},
        {"a $ME ", false},
        {"a $10 ", false},
        {"a $1  ", false},
        {"a $1 x", false},
        {"a $1\t", false},
        {"a $ ", false},
        {"a 1 ", false},
    };
    for (const auto& c : cases) {
        std::string typed = c.line;
        if (c.losesItsSpace)
            typed.pop_back();
        EXPECT_EQ(Prepare(c.line, id).front(), FillPlaceholders(typed, id, FixedClock())) << c.line;
    }
}

// The time zone "t" is dropped together with the space or brackets around it, but a t inside
// quotes is text, as in 'Ortszeit'. Two quotes in a row give one apostrophe. Thin spaces that
// Windows-1252 lacks become plain ones, while U+00A0 exists there as the byte A0.
TEST(TimeText, LocaleFormatsInTheCodePage) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QTime time(14, 3, 9);
    const struct {
        QString format;
        std::string expected;
    } cases[] = {
        {QStringLiteral("h:mm:ss AP t"), "2:03:09 PM"},
        // Newer locale data spaces AM and PM with a narrow no-break space.
        {QStringLiteral("h:mm:ss\u202FAP t"), "2:03:09 PM"},
        {QStringLiteral("HH\u2009mm\u2009ss"), "14 03 09"},
        // A space the code page has stays as it is.
        {QStringLiteral("HH\u00A0mm"), "14\xA0"
                                       "03"},
        {QStringLiteral("HH:mm:ss 'Ortszeit' t"), "14:03:09 Ortszeit"},
        {QStringLiteral("'Klock' H.mm:ss (t)"), "Klock 14.03:09"},
        {QStringLiteral("H 'o''clock', mm t"), "14 o'clock, 03"},
        {QStringLiteral("HH:mm:ss tttt"), "14:03:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLongTime(english, c.format, time), c.expected) << c.format.toStdString();
}

TEST(PreparePopupLines, KeepsEveryCharacterOfALongLine) {
    const std::string art(203082, 'a');
    const Identity identity = SampleIdentity();
    // The placeholder stands behind 203082 characters, so a line cut anywhere on the way would
    // lose it. The second check does the same for the dropped space.
    EXPECT_EQ(Prepare(art + "$1 and more\r\nb", identity),
              std::vector<std::string>({art + identity.TargetNick + " and more", "b"}));
    EXPECT_EQ(Prepare(art + "$1 ", identity),
              std::vector<std::string>({art + identity.TargetNick}));
}

// Art is played line by line as it is, and '$' is a common shading character there: no
// placeholder of it is filled in, nor a space after one dropped, even in the art alone of a popup
// only a popup's are.
TEST(PreparePopupLines, ArtKeepsItsTextAsItIs) {
    const std::string text = "$$11$$ $+ x\r\na $+ b %nn %c1\r\n$time $me ";
    StringDocument art(text);
    // The kind must be set before the lines are prepared, as it decides whether placeholders are
    // filled in.
    art.SetKind(DocumentKind::Art);
    PopupLineArray lines;
    PreparePopupLines(art, SampleIdentity(), FixedClock(), lines);
    EXPECT_EQ(LinesOf(lines),
              std::vector<std::string>({"$$11$$ $+ x", "a $+ b %nn %c1", "$time $me "}));
    StringDocument popup(text);
    // The kind passed here is Art, but the document itself is a popup, so its placeholders are
    // filled in. "$$11$$ $+ x" has its first "$1" replaced, which leaves a 1 behind Beta, and " $+
    // " joins the x. In the second line %c1 is the first character of the centred nick, a space,
    // so four spaces follow Beta: two from %nn, the typed one and this one.
    PreparePopupLines(popup, DocumentKind::Art, SampleIdentity(), FixedClock(), lines);
    EXPECT_EQ(LinesOf(lines),
              std::vector<std::string>({"$Beta1$$x", "ab    Beta    ", "2:03:09 PM Alpha"}));
}
