#include "preview/LinePreparation.h"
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

std::vector<std::string> Prepare(const std::string& text, const Identity& id) {
    PopupLineArray lines;
    PreparePopupLines(StringDocument(text), id, FixedClock(), lines);
    std::vector<std::string> out(lines.begin(), lines.end());
    while (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

} // namespace

TEST(PreparePopupLines, Placeholders) {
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
    id.TargetNick = "%nn$1";
    // Step 1 does not search its own insertion again; step 2 does search it.
    EXPECT_EQ(FillPlaceholders("$1", id, FixedClock()), "   Beta  $1");
}

TEST(PreparePopupLines, LinesUpToTheFirstEmptyOne) {
    EXPECT_EQ(Prepare("a\r\n\r\nb", SampleIdentity()), std::vector<std::string>({"a"}));
    EXPECT_EQ(Prepare("\r\nx", SampleIdentity()), std::vector<std::string>({"", "x"}));
    Identity noTarget = SampleIdentity();
    noTarget.TargetNick.clear();
    EXPECT_EQ(Prepare("a\r\n$1\r\nc", noTarget), std::vector<std::string>({"a", "", "c"}));
}

TEST(PreparePopupLines, TellsWhenLinesAreLeftOut) {
    std::string text;
    for (int i = 0; i < 101; ++i)
        text += "x\r\n";
    PopupLineArray lines;
    EXPECT_FALSE(PreparePopupLines(StringDocument(text), SampleIdentity(), FixedClock(), lines));
    EXPECT_TRUE(
        PreparePopupLines(StringDocument(text + "extra"), SampleIdentity(), FixedClock(), lines));
    EXPECT_EQ(lines[100], "x");
}

TEST(PreparePopupLines, ReadsTheFirst4096CharactersOfALongerLine) {
    const std::string first(4096, 'a');
    EXPECT_EQ(Prepare(first + "$1 and more\r\nb", SampleIdentity()),
              std::vector<std::string>({first, "b"}));
    EXPECT_EQ(Prepare(first.substr(1) + "$1 ", SampleIdentity()),
              std::vector<std::string>({first.substr(1) + "$"}));
}
