#include "ansi/AnsiScreen.h"

#include "model/Utf8.h"

#include <gtest/gtest.h>

namespace {

AnsiScreen Played(std::string_view bytes, AnsiScreenOptions options = {}) {
    AnsiScreen screen(options);
    screen.Play(bytes);
    return screen;
}

// The rows' characters, trailing nothing.
std::vector<std::string> Text(const AnsiScreen& screen) {
    std::vector<std::string> rows;
    for (const auto& row : screen.Rows()) {
        std::string text;
        for (const AnsiCell& cell : row)
            utf8::Append(text, cell.character);
        rows.push_back(text);
    }
    return rows;
}

using Rows = std::vector<std::string>;

// The palette's indexes: white 0, black 1, navy 2, green 3, red 4, brown 5, purple 6, orange 7,
// yellow 8, light green 9, teal 10, cyan 11, blue 12, pink 13, grey 14, light grey 15.
struct ColourCase {
    const char* bytes;
    bool ice;
    PreviewRules rules;
    int fore;
    int back;
};

} // namespace

TEST(AnsiScreen, SgrGivesEachCellItsPaletteColours) {
    const ColourCase cases[] = {
        {"x", false, PreviewRules::Modern, 15, 1},
        {"\x1b[31mx", false, PreviewRules::Modern, 5, 1},
        {"\x1b[1;31mx", false, PreviewRules::Modern, 4, 1},
        {"\x1b[1m\x1b[34mx", false, PreviewRules::Modern, 12, 1},
        {"\x1b[1;33;22mx", false, PreviewRules::Modern, 7, 1},
        {"\x1b[93;104mx", false, PreviewRules::Modern, 8, 12},
        {"\x1b[5;41mx", true, PreviewRules::Modern, 15, 4},
        {"\x1b[5;41mx", false, PreviewRules::Modern, 15, 5},
        {"\x1b[5;41;25mx", true, PreviewRules::Modern, 15, 5},
        {"\x1b[7;32;44mx", false, PreviewRules::Modern, 2, 3},
        // Bold brightens what shows as text, blink what shows as background.
        {"\x1b[1;7;32;44mx", false, PreviewRules::Modern, 12, 3},
        {"\x1b[5;7;32;44mx", true, PreviewRules::Modern, 2, 9},
        {"\x1b[7;32;44;27mx", false, PreviewRules::Modern, 3, 2},
        {"\x1b[1;5;37;46m\x1b[0mx", true, PreviewRules::Modern, 15, 1},
        {"\x1b[m\x1b[36;43;39;49mx", false, PreviewRules::Modern, 15, 1},
        {"\x1b[38;5;1;48;5;15mx", false, PreviewRules::Modern, 5, 0},
        {"\x1b[1;38;5;1mx", false, PreviewRules::Modern, 5, 1},
        // Navy of the extended palette, 116 blue alone, and the nearest of the sixteen.
        {"\x1b[38;2;0;0;116mx", false, PreviewRules::Modern, 36, 1},
        {"\x1b[38;2;0;0;116mx", false, PreviewRules::Classic, 2, 1},
        {"\x1b[48;5;196mx", false, PreviewRules::Modern, 15, 4},
        {"\x1b[38;5;16mx", false, PreviewRules::Modern, 1, 1},
        {"\x1b[1;0;0;116t\x1b[0;255;255;0tx", false, PreviewRules::Modern, 36, 8},
        // Numbers too large for a colour are the largest.
        {"\x1b[38;2;999;0;0mx", false, PreviewRules::Modern, 4, 1},
    };
    for (const ColourCase& test : cases) {
        AnsiScreenOptions options;
        options.iceColours = test.ice;
        options.rules = test.rules;
        const AnsiScreen screen = Played(test.bytes, options);
        ASSERT_EQ(screen.Rows().size(), 1u) << test.bytes;
        const AnsiCell& cell = screen.Rows()[0].at(0);
        EXPECT_EQ(cell.character, U'x') << test.bytes;
        EXPECT_EQ(int(cell.fore), test.fore) << test.bytes;
        EXPECT_EQ(int(cell.back), test.back) << test.bytes;
    }
}

TEST(AnsiScreen, CursorMovesEraseAndWrapPlaceTheCharacters) {
    const std::string eighty(80, 'X');
    const std::pair<std::string, Rows> cases[] = {
        {"AB\x1b[2DC", {"CB"}},
        {"\x1b[3CX", {"   X"}},
        {"\x1b[2;3HX\x1b[HY", {"Y", "  X"}},
        {"\x1b[3;2fX", {"", "", " X"}},
        {"\x1b[2BX\x1b[1AY", {"", " Y", "X"}},
        {"\x1b[5AX\x1b[9DY", {"Y"}},
        {"A\x1b[sB\x1b[5;5HC\x1b[uD", {"AD", "", "", "", "    C"}},
        {"A\x1b"
         "7B\x1b[3;3HC\x1b"
         "8D",
         {"AD", "", "  C"}},
        {"ABCD\x1b[2D\x1b[K", {"AB"}},
        {"ABCD\x1b[2D\x1b[1K", {"   D"}},
        {"ABCD\x1b[2K", {""}},
        {"AB\r\nCD\x1b[1;2H\x1b[J", {"A"}},
        {"AB\r\nCD\x1b[2J", {}},
        {"AB\r\nCD\x1b[2JE", {"E"}},
        {"A\rB", {"B"}},
        {"AB\nC", {"AB", "C"}},
        {"A\tB", {"A       B"}},
        // The art's editors go to the next row once the last column is written.
        {eighty + "Y", {eighty, "Y"}},
        {eighty + "\r\nY", {eighty, "", "Y"}},
        // A sequence of no known kind is read to its end; a private one too.
        {"A\x1b[?7hB\x1b[=5hC\x1b[2zD", {"ABCD"}},
        // A sequence broken by a byte that cannot be in it leaves that byte to be read.
        {"A\x1b[3\nB", {"A", "B"}},
        {"A\x1b[12\x1b[31mB", {"AB"}},
        // Cut off by the end of the bytes: dropped.
        {"AB\x1b[31", {"AB"}},
        {"AB\x1b", {"AB"}},
        {"A\x1b"
         "cB",
         {"AB"}},
    };
    for (const auto& [bytes, rows] : cases)
        EXPECT_EQ(Text(Played(bytes)), rows) << bytes;
}

TEST(AnsiScreen, ErasingFillsWithTheBackgroundInUse) {
    const AnsiScreen screen = Played("\x1b[44mAB\x1b[K");
    ASSERT_EQ(screen.Rows().size(), 1u);
    const auto& row = screen.Rows()[0];
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row[79].character, U' ');
    EXPECT_EQ(int(row[79].back), 2);
}

TEST(AnsiScreen, TheScreenIsAsWideAsAsked) {
    AnsiScreenOptions options;
    options.width = 4;
    EXPECT_EQ(Text(Played("ABCDEF\x1b[9CG", options)), (Rows{"ABCD", "EF G"}));
    options.width = 100000;
    EXPECT_EQ(Played("x", options).Width(), WidestAnsiScreen);
}

TEST(AnsiScreen, CodePage437OrUtf8) {
    EXPECT_EQ(Text(Played("\xDB\xDF\xDC\x01\x7F")), (Rows{"█▀▄☺⌂"}));
    AnsiScreenOptions options;
    options.characters = AnsiCharacters::Utf8;
    EXPECT_EQ(Text(Played("\xE2\x96\x88\xE2\x96\x80\x01\xFF", options)), (Rows{"█▀☺\uFFFD"}));
}

// Cursors sent far off stay on the screen, and what a file asks of memory stays within the cells
// the art may hold.
TEST(AnsiScreen, FarCursorsAndHugeArtStayBounded) {
    const AnsiScreen far = Played("\x1b[100000BX\x1b[99999999;99999999HY\x1b[-5DZ");
    EXPECT_EQ(far.Rows().size(), std::size_t(MostAnsiRows));
    EXPECT_EQ(Text(far).back(), "Z" + std::string(78, ' ') + "Y");

    const AnsiScreen left = Played("\x1b[5D\x1b[99999999DA\x1b[99999999AB");
    EXPECT_EQ(Text(left), (Rows{"AB"}));

    // Rows of nearly a thousand cells, more than the cells art may hold.
    AnsiScreenOptions wide;
    wide.width = WidestAnsiScreen;
    std::string rows;
    for (int i = 0; i < 10000; ++i)
        rows += "\x1b[998CX\r\n";
    const AnsiScreen huge = Played(rows, wide);
    EXPECT_TRUE(huge.CellsLeftOut());
    std::size_t cells = 0;
    for (const auto& row : huge.Rows())
        cells += row.size();
    EXPECT_LE(cells, MostAnsiCells);
    EXPECT_EQ(huge.FirstRowCut(), int(MostAnsiCells / 999));
}

TEST(AnsiScreen, TenMegabytesOfSequencesOnly) {
    const std::string pieces[] = {"\x1b[1;31;44m", "\x1b[2J",        "\x1b[5A", "\x1b[K",
                                  "\x1b[1J",       "\x1b[9B",        "\x1b[s",  "\x1b[u",
                                  "\x1b[0J",       "\x1b[48;5;200m", "\x1b[1K", "\x1b[40C"};
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < (std::size_t{10} << 20); ++i)
        bytes += pieces[(i * 7) % std::size(pieces)];
    const AnsiScreen screen = Played(bytes);
    EXPECT_FALSE(screen.CellsLeftOut());
    for (const auto& row : screen.Rows())
        EXPECT_LE(row.size(), 80u);

    // One sequence that never ends.
    EXPECT_TRUE(Played("\x1b[" + std::string(std::size_t{10} << 20, '7')).Rows().empty());
}
