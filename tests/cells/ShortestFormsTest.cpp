#include "cells/Tidy.h"
#include "preview/LinePreparation.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

namespace {

struct Shortest {
    PreviewRules rules;
    TextEncoding encoding;
    const char* line;
    const char* shortest;
};

constexpr auto Classic = PreviewRules::Classic;
constexpr auto Modern = PreviewRules::Modern;
constexpr auto Cp1252 = TextEncoding::Windows1252;
constexpr auto Utf8 = TextEncoding::Utf8;

// Lines whose shortest form is known by hand.
const Shortest Cases[] = {
    // A colour set twice, and one set to what the line starts with.
    {Classic, Cp1252, "^C4^C4red", "^C4red"},
    {Classic, Cp1252, "^C1,0black", "black"},
    {Modern, Cp1252, "^C99,99x^Oy", "xy"},
    // A foreground on spaces: the spaces keep the colour around them.
    {Classic, Cp1252, "^C4,1a^C5,1   ^C4,1b", "^C4,1a   b"},
    {Classic, Cp1252, "^C4 ^C5 ^C6x", "^C6  x"},
    // The background under a full block shows where a client draws the block short of the row.
    {Classic, Utf8, "^C4,2\u2588^C4,3\u2588", "^C4,2\u2588^C4,3\u2588"},
    {Modern, Utf8, "^C4,4\u2588^C4,4\u2588", "^C4,4\u2588\u2588"},
    // Underlined spaces show their text colour.
    {Classic, Cp1252, "^_^C4 ^C4 ^C5 ", "^C4^_  ^C5 "},
    {Classic, Cp1252, "^C4 ^C4 ^C5 ", "   "},
    // A code before a digit takes two digits; before anything else one.
    {Classic, Cp1252, "^C4^C047", "^C047"},
    {Classic, Cp1252, "^C4,1^C4,012", "^C4,012"},
    {Modern, Cp1252, "^C12^C1x", "^C1x"},
    // A code without a background before a comma and a digit would take them: it names the
    // background.
    {Classic, Cp1252, "^C4,2x^C5,2,5", "^C4,2x^C5,2,5"},
    {Classic, Cp1252, "^C4,2x^C5,2,y", "^C4,2x^C5,y"},
    // Under the classic codes a lone colour code is yellow on white, but today's rules read it as
    // the default colours: it sets the white and a code the yellow that shows.
    {Classic, Cp1252, "^C4,2a^C8,0b", "^C4,2a^C^C8b"},
    {Classic, Utf8, "^C4,15▒░^C8,1█^C1,0#^C8,15░", "^C4,15▒░^C8,1█^C^C1#^C8,15░"},
    {Classic, Cp1252, "^C8,2ab^C1,0  ^C8,0cd", "^C8,2ab^C^C8  cd"},
    {Classic, Cp1252, "^C4a^Cb", "^C4a^Cb"},
    {Classic, Cp1252, "^C8,0^B^B5", "^C085"},
    // Under today's rules it is the default, as reset is.
    {Modern, Cp1252, "^C4,2x^C99,99y", "^C4,2x^Cy"},
    {Modern, Cp1252,
     "^C4,2x^C99,99"
     "5",
     "^C4,2x^O5"},
    {Modern, Cp1252, "^C4,2x^C99,2y", "^C4,2x^C99y"},
    // A reset is shorter than three toggles; bold alone is one byte.
    {Modern, Cp1252, "^B^_^]x^B^_^]y", "^B^_^]x^Oy"},
    {Modern, Cp1252, "^B^C4x^B^C99y", "^C4^Bx^Oy"},
    // Colours stay as the text names them: an index is not another index or a hex colour of the
    // same colour value today, since clients let users redefine the palette.
    {Modern, Cp1252, "^Dff0000x", "^Dff0000x"},
    {Modern, Cp1252, "^C52,88x^C4,1y^C4,01z", "^C52,88x^C4,1yz"},
    {Modern, Cp1252, "^D123456x", "^D123456x"},
    {Modern, Cp1252, "^C2,4x^C99,4^D123456y", "^C2,4x^D123456y"},
    // A hex text colour on a palette background: the background by index, then the text colour;
    // an index on a hex background: the background by hex, then the index.
    {Modern, Cp1252, "^D123456^C5,4^D123456x", "^C1,4^D123456x"},
    {Modern, Cp1252, "^D000000,123456^C5x^C5y", "^D000000,123456^C5xy"},
    {Modern, Cp1252, "^C2,4x^C99,99^D123456y", "^C2,4x^C^D123456y"},
    // Placeholders come out whole.
    {Classic, Cp1252, "^C4$1^C4 ^C4%c1", "^C4$1 %c1"},
    // Codes that change nothing, at the end or in pairs.
    {Classic, Cp1252, "a^B^Bb^C4", "ab"},
    {Modern, Cp1252, "^V^Va^Q^Q", "a"},
};

} // namespace

TEST(ShortestForms, KnownByHand) {
    for (const Shortest& c : Cases) {
        EXPECT_EQ(TidyLine(CaretCodes(c.line), c.rules, c.encoding), CaretCodes(c.shortest))
            << c.line << (c.rules == Classic ? " classic" : " modern");
    }
}

// In a popup " $+ " joins its neighbours, and only with no code inside it: a code glued to it
// would stop the join. Each line must show the same once the popup has filled it in, and in the
// editor before.
TEST(ShortestForms, APopupShowsTheSameOnceFilledIn) {
    const struct {
        PreviewRules rules;
        const char* line;
        const char* tidied;
    } cases[] = {
        {Modern, "^C4 $+ $1 $+ ^O^C4 $+ $2 $+ ^O^C7 $+ $3", "^C4 $+ $1 $+  $+ $2 $+ ^C7 $+ $3"},
        {Classic, "^C4a^C4 $+ b", "^C4a $+ b"},
        {Modern, "^C4a^C4 $+ b", "^C4a $+ b"},
        // A code inside it already: the line keeps its bytes.
        {Modern, "^C4 $^C4+ x", "^C4 $^C4+ x"},
        {Classic, "^C4 ^C4$+ x", "^C4 ^C4$+ x"},
        // Once the join is gone the digit follows the code, which must keep its two digits.
        {Modern, "^C04 $+ 5", "^C04 $+ 5"},
        // Without its last code the line would end in a placeholder and a space, which the popup
        // drops, and the blue under it with it.
        {Modern, "^C4,2a $me ^C4", "^C4,2a $me ^C4"},
        // Codes that change nothing keep "$me" text.
        {Modern, "$m^B^Be", "$m^B^Be"},
        {Classic, "^C4$1^C4 ^C4%c1", "^C4$1 %c1"},
    };
    const Identity identity = SampleIdentity();
    const PreviewClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = CaretCodes(c.line);
        const std::string tidied = TidyLine(line, c.rules, Cp1252);
        EXPECT_EQ(tidied, CaretCodes(c.tidied));
        EXPECT_TRUE(
            SameLook(DecodeCells(line, c.rules, Cp1252), DecodeCells(tidied, c.rules, Cp1252)));
        EXPECT_TRUE(
            SameLook(DecodeCells(FillPlaceholders(line, identity, clock), c.rules, Cp1252),
                     DecodeCells(FillPlaceholders(tidied, identity, clock), c.rules, Cp1252)));
    }
    // Art is played as it is: there "$+" is text that a code may come next to.
    EXPECT_EQ(TidyLine(CaretCodes("^C4 $+ $1 $+ ^O^C4 $+ $2 $+ ^O^C7 $+ $3"), Modern, Cp1252,
                       DocumentKind::Art),
              CaretCodes("^C4 $+ $1 $+  $+ $2 $+^C7  $+ $3"));
}

// A shortest text no shorter than the line is no gain: the line keeps its own bytes, even where
// the encoder would write others.
TEST(ShortestForms, ALineAsLongButDifferentKeepsItsOwnBytes) {
    for (const PreviewRules rules : {Classic, Modern}) {
        for (const char* written : {" ^C4x", "a ^C4b"}) {
            SCOPED_TRACE(written);
            const std::string line = CaretCodes(written);
            const std::string encoded = EncodeCells(DecodeCells(line, rules, Cp1252), rules);
            ASSERT_NE(encoded, line);
            ASSERT_EQ(encoded.size(), line.size());
            EXPECT_EQ(TidyLine(line, rules, Cp1252), line);
            StringDocument document(line + "\r\n" + line);
            EXPECT_EQ(TidyLines(document, 0, 1, rules, 400).bytesSaved, 0u);
            EXPECT_EQ(document.GetText(), line + "\r\n" + line);
        }
    }
}

// A line of codes alone shows as a row: emptied, it would end a popup there, and as the last
// line of art it would be no line at all.
TEST(ShortestForms, ALineOfCodesAloneStaysALine) {
    for (const PreviewRules rules : {Classic, Modern}) {
        for (const DocumentKind kind : {DocumentKind::Popup, DocumentKind::Art}) {
            StringDocument document(CaretCodes("a\r\n^C4^C4\r\nb\r\n^C10,10"));
            document.SetKind(kind);
            TidyLines(document, 0, 3, rules, 400);
            EXPECT_EQ(document.GetText(), CaretCodes("a\r\n^C4^C4\r\nb\r\n^C10,10"));
        }
    }
}
