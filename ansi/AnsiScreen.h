#pragma once

#include "ansi/AnsiColours.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A cell of played art: its character and the palette indexes of its text and background, the
// colours already as IRC shows them.
struct AnsiCell {
    char32_t character = U' ';
    std::uint8_t fore = AnsiToPalette[7];
    std::uint8_t back = AnsiToPalette[0];
    bool operator==(const AnsiCell&) const = default;
};

// How the bytes of the art are read as characters.
enum class AnsiCharacters { CodePage437, Utf8 };

struct AnsiScreenOptions {
    // Columns; the cursor wraps to the next row after the last.
    int width = 80;
    // Blink gives a bright background, as SAUCE's iCE flag asks; otherwise it is dropped, IRC
    // having no blink.
    bool iceColours = false;
    AnsiCharacters characters = AnsiCharacters::CodePage437;
    PreviewRules rules = PreviewRules::Modern;
};

// The widest screen and the most rows a cursor reaches, and the most cells art may hold: what a
// file asks beyond them is not drawn, so that memory stays bounded whatever it says.
inline constexpr int WidestAnsiScreen = 1000;
inline constexpr int MostAnsiRows = 100000;
inline constexpr std::size_t MostAnsiCells = std::size_t{8} << 20;

// Plays the escape sequences of ANSI art onto a screen of rows. Rows hold only the cells written
// up to their last, so a cursor sent far down costs an empty row per row on the way, and a
// sequence cut off by the end of the bytes is dropped.
//
// Read: the characters, CR, LF (to the start of the next row), TAB (to the next of every eighth
// column), and the CSI sequences SGR (m), CUU, CUD, CUF, CUB (A-D), CUP (H, f), save and restore
// (s, u), erase in line (K), erase in display (J) and the 24-bit colours of t. Every other
// sequence, and every escape that is not CSI, is read to its end and ignored.
class AnsiScreen {
public:
    explicit AnsiScreen(const AnsiScreenOptions& options);

    void Play(std::string_view bytes);

    const std::vector<std::vector<AnsiCell>>& Rows() const { return rows_; }
    int Width() const { return width_; }
    // The art held more cells than MostAnsiCells; the rows after the first cut are incomplete.
    bool CellsLeftOut() const { return cellsLeftOut_; }
    // The first row (from 0) that lost cells; -1 when none did.
    int FirstRowCut() const { return firstRowCut_; }

private:
    // A colour as SGR names it: one of the sixteen, or a colour value. Only the eight of SGR
    // 30-37 and 40-47 turn bright with bold or with blink under iCE colours.
    struct PenColour {
        int ansi = 0;
        bool brightens = false;
        bool rgb = false;
        ColorValue value = 0;
    };
    static PenColour Basic(int ansi) { return {ansi, true, false, 0}; }
    static PenColour Fixed(int ansi) { return {ansi, false, false, 0}; }
    static PenColour Rgb(ColorValue value) { return {0, false, true, value}; }

    void Put(char32_t character);
    void Control(unsigned char byte);
    // Returns where the bytes go on after the sequence that starts at `at` (its ESC).
    std::size_t EscapeSequence(std::string_view bytes, std::size_t at);
    void Sequence(char final, bool privateMarker);
    void SelectGraphicRendition();
    void EraseInLine(int mode);
    void EraseInDisplay(int mode);
    void MoveTo(long long row, long long column);
    int Parameter(std::size_t i, int otherwise) const;
    std::uint8_t PaletteIndex(const PenColour& colour, bool brighter);
    const AnsiCell& Pen();
    std::vector<AnsiCell>& RowAt(int row);

    AnsiScreenOptions options_;
    int width_;
    ColourToPalette toPalette_;
    std::vector<std::vector<AnsiCell>> rows_;
    std::size_t cells_ = 0;
    bool cellsLeftOut_ = false;
    int firstRowCut_ = -1;
    int row_ = 0;
    int column_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    PenColour fore_ = Basic(7);
    PenColour back_ = Basic(0);
    bool bold_ = false;
    bool blink_ = false;
    bool reverse_ = false;
    AnsiCell pen_;
    bool penChanged_ = true;
    std::vector<int> parameters_;
};
