// The Modern preview against the published test vectors of independent IRC software: each line
// goes through the preview into the console, and the cells after the nick must show the text,
// colours and styles the vector names.
#include "console/ColorConsole.h"
#include "model/ModernPalette.h"
#include "preview/PopupPreview.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

// Splits 0xRRGGBB into bytes, so 0xEEEAFF gives 0xEE, 0xEA and 0xFF. Red is not masked, so the
// argument must not exceed 0xFFFFFF.
constexpr ColorValue Hex(std::uint32_t rrggbb) {
    return MakeColor(static_cast<int>(rrggbb >> 16), static_cast<int>(rrggbb >> 8 & 0xFF),
                     static_cast<int>(rrggbb & 0xFF));
}
ColorValue I(int index) {
    return ModernIndexToColor(index);
}

// Cells of equal look, as shown: text, colours, and styles as letters b, i, u, s.
struct Shown {
    // The defaults are the look of text without codes, so {"b"} in the table demands plain black
    // on white; it does not leave the colours unchecked.
    Shown(std::string text_, ColorValue fore_ = Black, ColorValue back_ = White,
          std::string styles_ = {})
        : text(std::move(text_))
        , fore(fore_)
        , back(back_)
        , styles(std::move(styles_)) {}
    std::string text;
    ColorValue fore;
    ColorValue back;
    // Row appends the letters in the order b, i, u, s and they are compared as a plain string, so
    // expected values must keep that order: strike, bold and italic, switched on in that sequence,
    // are still "bis".
    std::string styles;
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints the runs with this operator when a comparison fails. std::dec restores the
// stream, because std::hex would otherwise stick to whatever is printed next.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{\"" << s.text << "\" " << std::hex << s.fore << " on " << s.back << std::dec
               << " " << s.styles << "}";
}

struct Vector {
    const char* source;
    const char* line;
    // With only one run given and no colours or styles, only the text is compared: strip tests.
    bool textOnly;
    // Neighbouring runs must differ in colours or styles, since Row joins cells that look alike.
    // Blanks at the end of the row are trimmed and so are left out here, while leading ones stay,
    // as in " and vanilla". A text-only vector needs at least one run, because the test reads
    // front().
    std::vector<Shown> shown;
};

// clang-format off
const std::vector<Vector>& Vectors() {
    // Built on the first call and kept. A colour number takes at most two digits, and a comma
    // belongs to the code only with a digit on both sides. In the last irc-go strip line, ^C121212
    // therefore leaves 1212, ^C11,333 leaves 3, ^C,3 leaves ,3 and ^Ctest leaves test, which join
    // to 12123,3test.
    static const std::vector<Vector> vectors = {
        // ergochat/irc-go, ircfmt/ircfmt_test.go, stripTests.
        {"irc-go strip", "te^Bst", true, {{"test"}}},
        {"irc-go strip", "te^C3st", true, {{"test"}}},
        {"irc-go strip", "te^C4,3st", true, {{"test"}}},
        {"irc-go strip", "te^C034st", true, {{"te4st"}}},
        {"irc-go strip", "te^C4,039st", true, {{"te9st"}}},
        {"irc-go strip", "test ^C", true, {{"test"}}},
        {"irc-go strip", "test ^C1x", true, {{"test x"}}},
        {"irc-go strip", "test ^C1,11x", true, {{"test x"}}},
        {"irc-go strip", "test ^C11,0x", true, {{"test x"}}},
        {"irc-go strip", "test ^C9,99", true, {{"test"}}},
        {"irc-go strip", "test ^C01string", true, {{"test string"}}},
        {"irc-go strip", "test^C1,2 string", true, {{"test string"}}},
        {"irc-go strip", "test^C01,02 string", true, {{"test string"}}},
        {"irc-go strip", "test^C, string", true, {{"test, string"}}},
        {"irc-go strip", "test^C,12 string", true, {{"test,12 string"}}},
        {"irc-go strip", "^B^C1,2^Q^V^]^^^O^_", true, {{""}}},
        {"irc-go strip", "^C,", true, {{","}}},
        {"irc-go strip", "^C15,1234", true, {{"34"}}},
        {"irc-go strip", "^C151234", true, {{"1234"}}},
        {"irc-go strip", "^C^C^C^C^C^C^C", true, {{""}}},
        {"irc-go strip", "^C,^C1^C12^C34,^C56,^C78,90^C1234", true, {{",,,34"}}},
        {"irc-go strip", "^C12,12^C121212^C11,333^C,3^C8^C99^C55^Ctest", true, {{"12123,3test"}}},
        // ergochat/irc-go, ircfmt/ircfmt_test.go, splitTestCases.
        {"irc-go split", "^B^C1,0a^O", false, {{"a", I(1), I(0), "b"}}},
        {"irc-go split", "^B^C01,00a^O", false, {{"a", I(1), I(0), "b"}}},
        {"irc-go split", "^^^_a^_b", false, {{"a", Black, White, "us"}, {"b", Black, White, "s"}}},
        {"irc-go split", "^B^C1,0a^Ob", false, {{"a", I(1), I(0), "b"}, {"b"}}},
        {"irc-go split", "^B^C1,0a^Bb", false, {{"a", I(1), I(0), "b"}, {"b", I(1), I(0), ""}}},
        {"irc-go split", "^C1,", false, {{",", I(1), White, ""}}},
        {"irc-go split", "^C11,", false, {{",", I(11), White, ""}}},
        {"irc-go split", "^C11,13ab", false, {{"ab", I(11), I(13), ""}}},
        // thelounge/thelounge, test/client/js/helpers/ircmessageparser/parseStyle.ts.
        {"The Lounge parseStyle", "^Bbold", false, {{"bold", Black, White, "b"}}},
        {"The Lounge parseStyle", "^^strikethrough text^^", false,
         {{"strikethrough text", Black, White, "s"}}},
        {"The Lounge parseStyle", "toggling ^Qon and ^Qoff and ^Qon again^Q", false,
         {{"toggling on and off and on again"}}},
        {"The Lounge parseStyle", "^C7,9^Qtext with color and monospace^Q^C", false,
         {{"text with color and monospace", I(7), I(9), ""}}},
        {"The Lounge parseStyle", "^]italic formatting ^^with strikethrough^] no italic ^^ and vanilla",
         false,
         {{"italic formatting ", Black, White, "i"}, {"with strikethrough", Black, White, "is"},
          {" no italic ", Black, White, "s"}, {" and vanilla"}}},
        {"The Lounge parseStyle", "^C1,2text with color ^^and strikethrough^^^C", false,
         {{"text with color ", I(1), I(2), ""}, {"and strikethrough", I(1), I(2), "s"}}},
        {"The Lounge parseStyle", "^^^B^]^C3,4string with multiple unclosed formats", false,
         {{"string with multiple unclosed formats", I(3), I(4), "bis"}}},
        {"The Lounge parseStyle", "^C8yellowText", false, {{"yellowText", I(8), White, ""}}},
        {"The Lounge parseStyle", "^C4,8yellowBG redText", false,
         {{"yellowBG redText", I(4), I(8), ""}}},
        {"The Lounge parseStyle", "^C70,99some text", false, {{"some text", I(70), White, ""}}},
        {"The Lounge parseStyle",
         "test ^DFFFFFFnice ^B^DRES006 ^C03,04^Dff00FFcolored^DeeeaFF,001122 background^D^C^B?",
         false,
         {{"test "}, {"nice ", Hex(0xFFFFFF), White, ""}, {"RES006 ", Black, White, "b"},
          {"colored", Hex(0xFF00FF), I(4), "b"}, {" background", Hex(0xEEEAFF), Hex(0x001122), "b"},
          {"?"}}},
        {"The Lounge parseStyle", "^C2,9text with fg and bg ^Vwith text reversed", false,
         {{"text with fg and bg ", I(2), I(9), ""}, {"with text reversed", I(9), I(2), ""}}},
        {"The Lounge parseStyle", "^C05,11text ^Vreversed and ^Vback again and ^Vreversed", false,
         {{"text ", I(5), I(11), ""}, {"reversed and ", I(11), I(5), ""},
          {"back again and ", I(5), I(11), ""}, {"reversed", I(11), I(5), ""}}},
        {"The Lounge parseStyle", "^C4,13^V^Bsome text with ^]italics", false,
         {{"some text with ", I(13), I(4), "b"}, {"italics", I(13), I(4), "bi"}}},
        {"The Lounge parseStyle", "^Bbold^C8yellow^BnonBold^Cdefault", false,
         {{"bold", Black, White, "b"}, {"yellow", I(8), White, "b"}, {"nonBold", I(8), White, ""},
          {"default"}}},
        {"The Lounge parseStyle", "^C1^C1,2^C1^C1,2^C1^C1,2^Ca", false, {{"a"}}},
        {"The Lounge parseStyle", "^C12o^C12h^C12 ^C12h^C12i", false, {{"oh hi", I(12), White, ""}}},
        // thelounge/thelounge, test/client/js/helpers/ircmessageparser/cleanIrcMessage.ts; that
        // function also trims the ends, which the console keeps.
        {"The Lounge clean", "^C03", true, {{""}}},
        {"The Lounge clean", "^C0,0white,white", true, {{"white,white"}}},
        {"The Lounge clean", "^Birc^O://^]irc.example.com^O/^C4,8thelounge", true,
         {{"irc://irc.example.com/thelounge"}}},
        {"The Lounge clean", "^DDDEEAA,BBEEFF#^C8,9thelou^DFFAACC^C11^Dnge", true,
         {{"#thelounge"}}},
        {"The Lounge clean", "^DddEEffhex^D color^DEEffCC,AAaaCC clean", true,
         {{"hex color clean"}}},
        {"The Lounge clean", "^D AAaaAA^C 11 ^DInvalid,Hex ", true, {{" AAaaAA 11 Invalid,Hex"}}},
    };
    // Left out on purpose: The Lounge swaps the colours when reverse is switched on, so a colour
    // code after ^V shows unreversed there; here, as the codes are defined, reverse swaps what is
    // shown until it is switched off ("^V^C2,9text", "^C11,02text ^V reversed ^C04,05 and new
    // style", and "^C4^V...full^Onone", whose default text colour it leaves unswapped).
    return vectors;
}
// clang-format on

struct ModernFidelity : ::testing::TestWithParam<Vector> {
    ModernFidelity() {
        console.SetOptions({coAutoTracking, coCheckBreak, coLazyWrite, coStdOutput});
        // Row reads only row 0, so nick and line together must fit in one row. 200 columns leave
        // room for the longest vector, which would lose its end if it wrapped.
        console.SetCols(200);
        console.SetRows(10);
        console.Reset();
        preview.SetRules(PreviewRules::Modern);
    }

    // The cells of row 0 after the nick, joined where they look alike.
    std::vector<Shown> Row() const {
        std::vector<Shown> runs;
        // Counts one cell for each byte of the nick. Nick must hold the whole prefix with its
        // closing blank, 8 cells for "<Alpha> ", or the first run would begin with a blank the
        // vectors do not have.
        const int nick = static_cast<int>(identity.Nick.size());
        // Trimming also takes the prefix's own closing blank when nothing follows it. A line that
        // shows nothing then ends before the column where the loop starts, and Row returns no
        // runs.
        const std::string text = Trimmed(console.RowText(0));
        for (int c = nick; c < static_cast<int>(text.size()); ++c) {
            const TAttr* a = console.Attrs().GetAttr(console.AttrCellAt(c, 0));
            std::string styles;
            for (const auto& [on, letter] : {std::pair{a->Bold(), 'b'},
                                             {a->Italic(), 'i'},
                                             {a->Underline(), 'u'},
                                             {a->StrikeOut(), 's'}}) {
                if (on)
                    styles += letter;
            }
            const Shown cell{std::string(1, text[static_cast<std::size_t>(c)]), a->Color(),
                             a->BkColor(), styles};
            // Looks are compared field by field, because Shown's own equality includes the text
            // and would split "ab" into two runs.
            if (!runs.empty() && runs.back().fore == cell.fore && runs.back().back == cell.back &&
                runs.back().styles == cell.styles)
                runs.back().text += cell.text;
            else
                runs.push_back(cell);
        }
        return runs;
    }

    TColorConsole console;
    Identity identity = SampleIdentity();
    PopupLineArray lines;
    PopupPreview preview{console};
};

} // namespace

TEST_P(ModernFidelity, ShowsWhatTheVectorSays) {
    const Vector& v = GetParam();
    preview.Show(StringDocument(CaretCodes(v.line)), identity, lines, false);
    const std::vector<Shown> row = Row();
    // Strip vectors join the runs and ignore their look, so "^C15,1234" passes with 34 in colour.
    // This also covers lines that show nothing: Row returns no runs and the joined text equals the
    // single expected "", where comparing the lists would fail on their length.
    if (v.textOnly) {
        std::string text;
        for (const Shown& run : row)
            text += run.text;
        EXPECT_EQ(text, v.shown.front().text) << v.source << ": " << v.line;
        return;
    }
    // Run boundaries count here as well as text: a colour that starts one cell late gives
    // different runs and fails, even though the row reads the same.
    EXPECT_EQ(row, v.shown) << v.source << ": " << v.line;
}

// Makes one test of each vector. GoogleTest numbers them by position in the table, so an entry
// added in the middle renumbers those after it; the source and line in the failure message
// identify a vector whatever its number.
INSTANTIATE_TEST_SUITE_P(PublishedVectors, ModernFidelity, ::testing::ValuesIn(Vectors()));
