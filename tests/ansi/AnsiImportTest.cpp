/*
 * Checks the way from ANSI art to IRC text and back. Most tests build art as raw bytes, some with
 * a SAUCE record behind it, pass it to ImportAnsi and compare the text itself or the cells decoded
 * from it. The LineFit test works on cells directly, and the AnsiWriter tests save lines as art
 * and import the result again. Colour numbers in the expectations are palette indexes, not the SGR
 * numbers in the art.
 */
#include "ansi/AnsiImport.h"
#include "ansi/AnsiWriter.h"
#include "ansi/LineFit.h"
#include "cells/CellDecoder.h"
#include "cells/CellEncoder.h"
#include "model/Utf8.h"
#include "tests/support/CrLfLines.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The rules must be those the text was imported with, or its codes may decode differently; the
// encoding is UTF-8 because imported text is always that.
std::vector<Cell> CellsOf(const std::string& line, PreviewRules rules = PreviewRules::Modern) {
    return DecodeCells(line, rules, TextEncoding::Utf8);
}

// The record goes behind the art, and SauceBytes is given the size of the art without it.
std::string WithSauce(const std::string& art, SauceRecord record) {
    return art + SauceBytes(record, art.size());
}

} // namespace

// Trailing blanks and the blank rows at the end are dropped, while the empty row in the middle
// stays as an empty line. Bold 37 on 44 is white on navy, so 0,2, and the reset gives 15,1.
TEST(AnsiImport, RowsBecomeLinesInTheShortestCodes) {
    const AnsiArt art = ImportAnsi("\x1b[0;1;37;44mHi\x1b[0m there   \r\n\r\n\x1b[31m\xDB\xDB\r\n"
                                   "   \x1b[K\r\n\r\n");
    // The literals are split after \x03 because a hex escape takes every hex digit that follows,
    // and would swallow the colour number.
    EXPECT_EQ(CrLfLines(art.text), (std::vector<std::string>{"\x03"
                                                             "0,2Hi\x03"
                                                             "15,1 there",
                                                             "",
                                                             "\x03"
                                                             "5,1██"}));
    EXPECT_FALSE(art.utf8);
    EXPECT_EQ(art.width, 80);
    EXPECT_FALSE(art.sauce);
}

TEST(AnsiImport, BlanksInsideARowKeepTheBlackOfTheScreen) {
    // The cursor skips five columns without writing, so x is the sixth cell and the five before it
    // were never coloured.
    const AnsiArt art = ImportAnsi("\x1b[5C\x1b[32mx");
    const std::vector<Cell> cells = CellsOf(art.text);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].back, IndexedColor(1));
    EXPECT_EQ(cells[5].fore, IndexedColor(3));
}

TEST(AnsiImport, SauceGivesTheWidthAndTheIceColours) {
    SauceRecord record;
    record.tinfo1 = 10;
    record.flags = 1;
    record.title = "Ten";
    // Twelve letters on a screen 10 wide make rows of 10 and 2.
    const AnsiArt art = ImportAnsi(WithSauce("\x1b[5;40m" + std::string(12, 'a'), record));
    EXPECT_EQ(art.width, 10);
    ASSERT_TRUE(art.sauce);
    EXPECT_EQ(art.sauce->title, "Ten");
    const std::vector<std::string> lines = CrLfLines(art.text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CellsOf(lines[0]).size(), 10u);
    // Flag 1 turns blink into a bright background, so black 40 becomes grey, 14.
    EXPECT_EQ(CellsOf(lines[1]).at(0).back, IndexedColor(14));

    // No width, or not character art: the 80 of the screen.
    record.tinfo1 = 0;
    EXPECT_EQ(ImportAnsi(WithSauce("a", record)).width, 80);
    record.tinfo1 = 40;
    record.dataType = 5;
    EXPECT_EQ(ImportAnsi(WithSauce("a", record)).width, 80);
}

TEST(AnsiImport, ClassicDocumentsTakeTheSixteen) {
    // Neither colour is given as one of the sixteen, so the import has to choose a near one for
    // text and background alike.
    const AnsiArt art = ImportAnsi("\x1b[38;5;130;48;2;80;0;0mx", {PreviewRules::Classic, {}});
    const std::vector<Cell> cells = CellsOf(art.text, PreviewRules::Classic);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_LT(IndexOf(cells[0].fore), 16);
    EXPECT_LT(IndexOf(cells[0].back), 16);
}

TEST(AnsiImport, Utf8NamedAnsIsReadAsUtf8UnlessTheRecordNamesTheCodePage) {
    const std::string blocks = "\x1b[31m█▀▄ ░▒▓ ╔═╗";
    const AnsiArt art = ImportAnsi(blocks);
    EXPECT_TRUE(art.utf8);
    EXPECT_EQ(CrLfLines(art.text)[0], "\x03"
                                      "5,1█▀▄ ░▒▓ ╔═╗");

    SauceRecord record;
    // This font name stands for code page 437 and overrules bytes that are valid UTF-8; the name
    // with 850 after it does not.
    record.tinfoS = "IBM VGA";
    EXPECT_FALSE(ImportAnsi(WithSauce(blocks, record)).utf8);
    record.tinfoS = "IBM VGA 850";
    EXPECT_TRUE(ImportAnsi(WithSauce(blocks, record)).utf8);
}

// Whatever the bytes, the document is UTF-8 whose lines read as cells, with no byte that IRC
// takes for a code other than the codes written.
TEST(AnsiImport, BinaryFilesGiveAPictureOfTheirBytes) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(200000, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
        const AnsiArt art = ImportAnsi(bytes, {rules, {}});
        EXPECT_TRUE(utf8::IsValid(art.text));
        EXPECT_FALSE(art.text.empty());
        // \x03 is missing from this list because the import writes it for its own colours.
        for (const char byte : {'\x02', '\x04', '\x0F', '\x16', '\x1D', '\x1E', '\x1F'})
            EXPECT_EQ(art.text.find(byte), std::string::npos) << int(byte);
    }
}

TEST(LineFit, ClosestColoursMergeFirstAndCellsAreCutOnlyLast) {
    // Forty cells, each colour twice: reds close to each other, and one blue.
    std::vector<Cell> cells;
    const int indexes[] = {4, 52, 4, 52, 12};
    for (int i = 0; i < 40; ++i) {
        Cell cell;
        cell.character = U'x';
        cell.bytes[0] = 'x';
        cell.size = 1;
        cell.fore = IndexedColor(indexes[i % 5]);
        cell.back = IndexedColor(1);
        cells.push_back(cell);
    }
    std::string text;
    std::vector<Cell> fitted = cells;
    // One byte less than the full encoding needs, so merging a single pair of colours is enough
    // and no cell has to go.
    const int room = static_cast<int>(EncodeCells(cells, PreviewRules::Modern).size()) - 1;
    const LineFitCost cost = FitLine(fitted, PreviewRules::Modern, room, text);
    EXPECT_LE(text.size(), std::size_t(room));
    EXPECT_EQ(cost.cellsCut, 0);
    EXPECT_EQ(cost.coloursMerged, 1);
    EXPECT_EQ(fitted.size(), 40u);
    // The reds became one; the blue stays.
    EXPECT_EQ(fitted[0].fore, fitted[1].fore);
    EXPECT_EQ(fitted[4].fore, IndexedColor(12));

    // A line that fits keeps its bytes.
    fitted = cells;
    EXPECT_EQ(FitLine(fitted, PreviewRules::Modern, 1000, text).coloursMerged, 0);
    EXPECT_EQ(text, EncodeCells(cells, PreviewRules::Modern));

    // Characters alone longer than the room.
    fitted = cells;
    // Forty one-byte characters cannot fit in 20 bytes: at least 20 must go, and the colour code
    // needs room as well, so more than 20 do.
    const LineFitCost cut = FitLine(fitted, PreviewRules::Modern, 20, text);
    EXPECT_LE(text.size(), 20u);
    EXPECT_GT(cut.cellsCut, 20);
}

TEST(AnsiImport, FitKeepsEveryLineWithinTheRoomAndNamesTheLinesCut) {
    std::string art;
    // A row of changing colours, and a row of blocks wider than a message.
    for (int i = 0; i < 160; ++i)
        art += "\x1b[" + std::to_string(30 + i % 8) + ";" + std::to_string(40 + (i / 3) % 8) + "mx";
    art += "\x1b[0m\r\n";
    SauceRecord record;
    // Wide enough that the 300 blocks stay one row instead of wrapping at 80.
    record.tinfo1 = 400;
    // Each block is 3 bytes in UTF-8, so the row takes 900 bytes in a single colour, and only
    // cutting helps.
    art += std::string(300, '\xDB') + "\r\nshort";
    const AnsiArt fitted = ImportAnsi(WithSauce(art, record), {PreviewRules::Modern, 400});
    for (const std::string& line : CrLfLines(fitted.text))
        EXPECT_LE(line.size(), 400u);
    // Lines are counted from 1 here, while the index 2 below is the third line.
    EXPECT_EQ(fitted.linesCut, std::vector<int>{2});
    EXPECT_GT(fitted.coloursMerged, 0);
    EXPECT_EQ(CrLfLines(fitted.text)[2], "\x03"
                                         "15,1short");
    EXPECT_EQ(LinesCutText(fitted.linesCut), "Line 2 was cut to fit one IRC message.");
    EXPECT_EQ(LinesCutText({1, 2, 3}), "Lines 1, 2 and 3 were cut to fit one IRC message.");
}

// What the import reads back from a saved .ans gives the same cells, and the record's texts stay.
TEST(AnsiWriter, SavedArtReadsBackAsTheSameCells) {
    std::string art;
    // Goes through all 64 pairs of the basic colours, each plain and then with bold and blink;
    // flag 1 below makes the blink a bright background.
    for (int fore = 0; fore < 8; ++fore) {
        for (int back = 0; back < 8; ++back)
            art += "\x1b[0;" + std::to_string(30 + fore) + ";" + std::to_string(40 + back) +
                   "m\xDB\xB1 \x1b[1;5m\xDF\xDC";
        art += "\r\n";
    }
    // In code page 437 these control bytes are pictures. \x03 matters most, as it is a heart there
    // but the colour code in IRC text.
    art += "\x1b[0m\x01\x02\x03\x7F\xFF\xC9\xCD\xBB \x1b[38;2;0;0;116m\xDB\x1b[48;5;93m \r\n";
    // 10 + 80 + 4 characters run past column 80, so the round trip also covers a row that wraps.
    art += "\x1b[7;31m reversed \x1b[0m" + std::string(80, '\xB0') + "last";
    SauceRecord record;
    record.title = "Round";
    record.author = "someone";
    record.group = "a group";
    record.comments = {"kept"};
    record.flags = 1;
    for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
        const AnsiArt first = ImportAnsi(WithSauce(art, record), {rules, {}});
        const std::vector<std::string> lines = CrLfLines(first.text);
        // Handing over the imported record is what carries the title, author, group, comments and
        // ice flag into the saved file.
        const std::string saved =
            AnsiArtBytesOfLines(lines, rules, TextEncoding::Utf8, first.sauce);
        const AnsiArt again = ImportAnsi(saved, {rules, {}});
        // Compares the text and not just the cells, so the codes must come out the same too.
        EXPECT_EQ(again.text, first.text);
        ASSERT_TRUE(again.sauce);
        EXPECT_EQ(again.sauce->title, "Round");
        EXPECT_EQ(again.sauce->author, "someone");
        EXPECT_EQ(again.sauce->group, "a group");
        EXPECT_EQ(again.sauce->comments, std::vector<std::string>{"kept"});
        EXPECT_TRUE(again.sauce->IceColours());
        EXPECT_FALSE(again.utf8);
    }
}

TEST(AnsiWriter, CharactersTheCodePageLacksBecomeQuestionMarks) {
    // Code page 437 has no euro sign.
    const std::vector<std::string> lines = {"€ x \x03"
                                            "4red"};
    const std::string saved = AnsiArtBytesOfLines(lines, PreviewRules::Modern, TextEncoding::Utf8);
    const AnsiArt again = ImportAnsi(saved);
    // Compares looks, since the expected string need not use the same codes as the import.
    EXPECT_TRUE(SameLook(CellsOf(again.text), CellsOf("\x03"
                                                      "15,1? x \x03"
                                                      "4red")));
    // No record was passed in, yet the saved art carries one, with the width 80 and ice colours
    // off.
    EXPECT_FALSE(again.sauce->IceColours());
    EXPECT_EQ(again.sauce->tinfo1, 80);
}

// ├⌐ are the bytes of é in UTF-8: art of them alone, saved, still reads as code page 437, also
// when the record it came with named a font of another code page.
TEST(AnsiWriter, SavedArtIsNeverReadBackAsUtf8) {
    const std::vector<std::string> lines = {"├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐"};
    SauceRecord amiga;
    amiga.tinfoS = "Amiga Topaz 1";
    // Covers art without a record and art whose record names a font that is not of code page 437,
    // as an import goes by that name when it decides on UTF-8.
    for (const auto& keep : {std::optional<SauceRecord>{}, std::optional<SauceRecord>{amiga}}) {
        const AnsiArt again =
            ImportAnsi(AnsiArtBytesOfLines(lines, PreviewRules::Modern, TextEncoding::Utf8, keep));
        EXPECT_FALSE(again.utf8);
        EXPECT_EQ(again.text, "\x03"
                              "15,1├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐├⌐");
    }
}
