#include "cells/Tidy.h"
#include "model/ModernPalette.h"
#include "model/Utf8.h"
#include "platform/Cp1252.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RuleSet {
    PreviewRules rules;
    TextEncoding encoding;
    const char* name;
};

const RuleSet RuleSets[] = {
    {PreviewRules::Classic, TextEncoding::Windows1252, "classic cp1252"},
    {PreviewRules::Classic, TextEncoding::Utf8, "classic utf-8"},
    {PreviewRules::Modern, TextEncoding::Windows1252, "modern cp1252"},
    {PreviewRules::Modern, TextEncoding::Utf8, "modern utf-8"},
};

// Characters that meet the encoder's hard cases: digits and commas after codes, hex digits after
// hex colours, spaces and blocks whose colours do not show, placeholders.
const char32_t Characters[] = {U' ',      U'\u00A0', U'a',      U'0',     U'7', U'9',
                               U',',      U'$',      U'1',      U'%',     U'c', U'f',
                               U'\u2588', U'\u00E9', U'\u2580', U'\u4E2D'};

Cell MakeCell(char32_t c, TextEncoding encoding) {
    Cell cell;
    std::string bytes;
    if (encoding == TextEncoding::Utf8) {
        utf8::Append(bytes, c);
    } else {
        bytes = std::string(1, cp1252::FromChar(QChar(static_cast<char16_t>(c))));
        c = cp1252::ToChar(static_cast<unsigned char>(bytes[0])).unicode();
    }
    cell.character = c;
    cell.size = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), cell.bytes.begin());
    return cell;
}

// Classic colours are the indexes below `classicCount`.
CellColor RandomColor(std::mt19937& random, PreviewRules rules, int classicCount) {
    if (rules == PreviewRules::Classic)
        return IndexedColor(static_cast<int>(random() % classicCount));
    switch (random() % 4) {
    case 0:
        return DefaultColor;
    case 1:
        return HexColor(MakeColor(static_cast<int>(random() % 256),
                                  static_cast<int>(random() % 256),
                                  static_cast<int>(random() % 256)));
    default:
        return IndexedColor(static_cast<int>(random() % ModernColorCount));
    }
}

std::vector<Cell> RandomCells(std::mt19937& random, const RuleSet& set, int classicCount = 100) {
    std::vector<Cell> cells(random() % 40);
    // Few colours and styles a line, as in art, so that runs form and codes can be saved.
    std::vector<CellColor> colours(1 + random() % 4);
    for (CellColor& c : colours)
        c = RandomColor(random, set.rules, classicCount);
    const std::uint8_t styleMask = set.rules == PreviewRules::Classic ? 0x03 : 0x3F;
    for (Cell& cell : cells) {
        cell = MakeCell(Characters[random() % std::size(Characters)], set.encoding);
        cell.fore = colours[random() % colours.size()];
        cell.back = colours[random() % colours.size()];
        if (random() % 4 == 0)
            cell.styles = static_cast<std::uint8_t>(random() & styleMask);
    }
    return cells;
}

// Texts with codes wherever they can be: digits and commas after them, placeholders, bytes of
// every kind.
std::string RandomText(std::mt19937& random, const RuleSet& set) {
    static const char* const Pieces[] = {"^C",
                                         "^C4",
                                         "^C12",
                                         "^C4,",
                                         "^C4,1",
                                         "^C04,01",
                                         "^C99",
                                         "^C99,99",
                                         "^C55,77",
                                         "^B",
                                         "^_",
                                         "^O",
                                         "^V",
                                         "^]",
                                         "^^",
                                         "^Q",
                                         "^D",
                                         "^Dff0000",
                                         "^D123456,abcdef",
                                         "0",
                                         "5",
                                         ",",
                                         ",5",
                                         " ",
                                         "  ",
                                         "\xA0",
                                         "\xC2\xA0",
                                         "$1",
                                         "%c1",
                                         "$me",
                                         "x",
                                         "\u2588",
                                         "\u00E9",
                                         "\xE2\x82",
                                         "\xFF",
                                         "\x01",
                                         "abcdef",
                                         "\u0301"};
    std::string text;
    const std::size_t count = random() % 24;
    for (std::size_t i = 0; i < count; ++i)
        text += CaretCodes(Pieces[random() % std::size(Pieces)]);
    (void)set;
    return text;
}

// Whether today's rules read a Classic text as the cells: what they leave at the default shows
// as the Classic line start does, black on white.
testing::AssertionResult ReadTheSameToday(std::string_view text, std::span<const Cell> cells,
                                          TextEncoding encoding) {
    std::vector<Cell> today = DecodeCells(text, PreviewRules::Modern, encoding);
    for (Cell& cell : today) {
        cell.fore = cell.fore == DefaultColor ? IndexedColor(1) : cell.fore;
        cell.back = cell.back == DefaultColor ? IndexedColor(0) : cell.back;
    }
    if (SameLook(today, cells))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "today's rules read " << text << " otherwise";
}

} // namespace

// Both rules read the sixteen colours alike, so cells in them are written in a Classic text that
// today's rules read as the same cells, the lines below among them: each reads the same today.
TEST(CellsRoundTrip, ClassicTextReadsTheSameToday) {
    struct Line {
        TextEncoding encoding;
        const char* line;
    };
    const Line Lines[] = {
        // A pencil cell beside a yellow block on black.
        {TextEncoding::Utf8, "^C4,15\u2592\u2591^C8,1\u2588^C1,0#^C8,15\u2591"},
        // Erased cells between yellow text, on white and on another background.
        {TextEncoding::Windows1252, "^C8,2ab^C1,0  ^C8,0cd"},
        {TextEncoding::Windows1252, "^C8,2ab^C1,0  ^C8,2cd"},
        // Yellow on white after a background: with digits before a digit, a comma or a space that
        // is underlined.
        {TextEncoding::Windows1252, "^C4,2a^C8,0b"},
        {TextEncoding::Windows1252, "^C4,2a^C8,05"},
        {TextEncoding::Windows1252, "^C4,2a^C8,0,5"},
        {TextEncoding::Windows1252, "^C4,2a^C8,0^_ ^_x"},
        {TextEncoding::Utf8, "^C12,2a^C1,0 \u00A0^C8,0\u2588"},
    };
    for (const Line& l : Lines) {
        const std::string line = CaretCodes(l.line);
        const std::vector<Cell> cells = DecodeCells(line, PreviewRules::Classic, l.encoding);
        ASSERT_TRUE(ReadTheSameToday(line, cells, l.encoding));
        const std::string text = EncodeCells(cells, PreviewRules::Classic);
        EXPECT_TRUE(SameLook(DecodeCells(text, PreviewRules::Classic, l.encoding), cells)) << text;
        EXPECT_TRUE(ReadTheSameToday(text, cells, l.encoding)) << l.line;
    }
    for (const RuleSet& set : RuleSets) {
        if (set.rules != PreviewRules::Classic)
            continue;
        std::mt19937 random(25);
        for (int i = 0; i < 3000; ++i) {
            const std::vector<Cell> cells = RandomCells(random, set, 16);
            const std::string text = EncodeCells(cells, set.rules);
            ASSERT_TRUE(ReadTheSameToday(text, cells, set.encoding)) << set.name;
        }
    }
}

TEST(CellsRoundTrip, EncodedCellsDecodeToTheSameCells) {
    for (const RuleSet& set : RuleSets) {
        std::mt19937 random(24);
        for (int i = 0; i < 3000; ++i) {
            const std::vector<Cell> cells = RandomCells(random, set);
            const std::string text = EncodeCells(cells, set.rules);
            ASSERT_TRUE(SameLook(DecodeCells(text, set.rules, set.encoding), cells))
                << set.name << ": " << text;
        }
    }
}

TEST(CellsRoundTrip, TidyKeepsTheCellsNeverGrowsAndIsFinal) {
    for (const RuleSet& set : RuleSets) {
        std::mt19937 random(42);
        for (int i = 0; i < 5000; ++i) {
            const std::string text = RandomText(random, set);
            const std::string tidied = TidyLine(text, set.rules, set.encoding);
            ASSERT_TRUE(SameLook(DecodeCells(tidied, set.rules, set.encoding),
                                 DecodeCells(text, set.rules, set.encoding)))
                << set.name << ": " << text << " became " << tidied;
            ASSERT_LE(tidied.size(), text.size());
            ASSERT_EQ(TidyLine(tidied, set.rules, set.encoding), tidied)
                << set.name << ": " << text;
        }
    }
}

TEST(CellsDecoder, ReadsTheCodesAsThePreviewDoes) {
    // Classic: digits and the lone code as the classic scanner reads them.
    const std::vector<Cell> classic =
        DecodeCells(CaretCodes("^C123^C,5"), PreviewRules::Classic, TextEncoding::Windows1252);
    ASSERT_EQ(classic.size(), 3u);
    EXPECT_EQ(classic[0].fore, IndexedColor(12));
    EXPECT_EQ(classic[0].back, IndexedColor(0));
    EXPECT_EQ(classic[1].fore, IndexedColor(8));
    EXPECT_EQ(classic[1].character, U',');
    // Today's rules: reverse keeps the colours the codes set and swaps what shows.
    const std::vector<Cell> modern =
        DecodeCells(CaretCodes("^C4^Vx"), PreviewRules::Modern, TextEncoding::Utf8);
    ASSERT_EQ(modern.size(), 1u);
    EXPECT_EQ(modern[0].fore, IndexedColor(4));
    EXPECT_EQ(BackgroundOf(modern[0]), IndexedColor(4));
    EXPECT_EQ(TextColorOf(modern[0]), ShownDefaultBackground);
    // A character split by a code is one cell in the look of its last byte; broken bytes keep
    // their own bytes.
    const std::vector<Cell> split =
        DecodeCells(CaretCodes("\xE2\x82^B\xAC\xFF"), PreviewRules::Modern, TextEncoding::Utf8);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].character, U'\u20AC');
    EXPECT_TRUE(split[0].Has(cellstyle::Bold));
    EXPECT_EQ(split[1].Bytes(), "\xFF");
}

TEST(TidyLines, SetsOnlyTheLinesThatShortenAndCountsWhatFits) {
    const std::string longLine = CaretCodes(std::string(397, 'x') + "^C4^C4y");
    StringDocument document(CaretCodes("^C4^C4a\r\n^C4a\r\n") + longLine + "\r\n" +
                            std::string(401, 'z'));
    const TidyReport report = TidyLines(document, 0, 3, PreviewRules::Classic, 400);
    EXPECT_EQ(document.GetText(), CaretCodes("^C4a\r\n^C4a\r\n") + std::string(397, 'x') +
                                      CaretCodes("^C4y") + "\r\n" + std::string(401, 'z'));
    EXPECT_EQ(report.bytesSaved, 4u);
    EXPECT_EQ(report.lines, 4);
    EXPECT_EQ(report.linesThatFit, 3);
    EXPECT_EQ(TidyReportText(report), "4 bytes saved; 3 of 4 lines fit in one IRC message");
    EXPECT_EQ(TidyReportText({1234, 1, 1}),
              "1,234 bytes saved; 1 of 1 line fits in one IRC message");
    EXPECT_EQ(TidyReportText({0, 2, 1}), "nothing to shorten; 1 of 2 lines fit in one IRC message");
}
