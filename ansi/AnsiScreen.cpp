/*
 * Plays a stream of bytes onto a growing grid of coloured cells, much as a terminal would. Play
 * sorts the bytes: characters go to Put, controls to Control, and EscapeSequence gathers
 * parameters and passes the final byte to Sequence, which moves the cursor, erases or changes the
 * pen. MoveTo keeps the cursor within the screen, and cells_ must equal the sum of all row sizes,
 * since it is measured against MostAnsiCells. Cursor, pen and rows carry over from one call of
 * Play to the next.
 */
#include "ansi/AnsiScreen.h"

#include "ansi/CodePage437.h"
#include "model/Utf8.h"

#include <algorithm>

namespace {

constexpr char EscapeByte = 0x1B;
// Parameters beyond this many change nothing that is read.
constexpr std::size_t MostParameters = 16;
// A number in a sequence stops growing here, well past any row or column it can reach.
constexpr int LargestParameter = 1000000;
// The rows of the screens the art was drawn on: erasing above the cursor reaches no further.
constexpr int ScreenRows = 25;

bool IsParameterByte(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool IsIntermediateByte(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool IsFinalByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

} // namespace

AnsiScreen::AnsiScreen(const AnsiScreenOptions& options)
    : options_(options)
    , width_(std::clamp(options.width, 1, WidestAnsiScreen))
    , toPalette_(options.rules) {}

void AnsiScreen::Play(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == EscapeByte) {
            at = EscapeSequence(bytes, at);
        } else if (byte == '\r' || byte == '\n' || byte == '\t') {
            Control(byte);
            ++at;
        } else if (byte >= 0x80 && options_.characters == AnsiCharacters::Utf8) {
            // The decoded length must be at least 1 even for malformed bytes, or the loop would
            // not advance.
            const utf8::Decoded decoded = utf8::DecodeAt(bytes, at);
            Put(decoded.character);
            at += static_cast<std::size_t>(decoded.length);
        } else {
            // Control bytes not handled above arrive here too and take up a cell like any
            // character.
            Put(Cp437ToUnicode(byte));
            ++at;
        }
    }
}

void AnsiScreen::Control(unsigned char byte) {
    if (byte == '\r') {
        column_ = 0;
    } else if (byte == '\n') {
        MoveTo(static_cast<long long>(row_) + 1, 0);
    } else {
        // From column 3 the stop is 8, and from column 8 it is 16. On 80 columns a tab from column
        // 72 gives 80, which is off the screen, so it starts the next row.
        const int stop = (column_ / 8 + 1) * 8;
        if (stop >= width_)
            MoveTo(static_cast<long long>(row_) + 1, 0);
        else
            column_ = stop;
    }
}

std::size_t AnsiScreen::EscapeSequence(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size())
        return bytes.size();
    const auto kind = static_cast<unsigned char>(bytes[at + 1]);
    if (kind != '[') {
        // ESC 7 and ESC 8 work as CSI s and u. parameters_ still holds the previous sequence's
        // numbers here, which does no harm as neither of the two reads them.
        if (kind == '7' || kind == '8')
            Sequence(kind == '7' ? 's' : 'u', false);
        // A lone escape before text or another sequence leaves the next byte to be read.
        return kind == EscapeByte || kind < 0x20 ? at + 1 : at + 2;
    }
    parameters_.clear();
    bool privateMarker = false;
    // -1 marks a number left out, which Parameter replaces with the default. "ESC[;5H" yields -1
    // and 5, and so row 1, column 5.
    long long number = -1;
    std::size_t i = at + 2;
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= '0' && byte <= '9') {
            // The max turns the -1 into 0 at the first digit. Capping after every digit keeps the
            // product small, so a long run of digits cannot overflow.
            number = std::min<long long>(std::max<long long>(number, 0) * 10 + (byte - '0'),
                                         LargestParameter);
        } else if (byte == ';' || byte == ':') {
            if (parameters_.size() < MostParameters)
                parameters_.push_back(static_cast<int>(number));
            number = -1;
        } else if (IsParameterByte(byte) || IsIntermediateByte(byte)) {
            // Sequences with such bytes, like "ESC[?25l", are still read to their final byte so
            // that none of it is drawn, but Sequence then ignores them.
            privateMarker = true;
        } else if (IsFinalByte(byte)) {
            if (parameters_.size() < MostParameters)
                parameters_.push_back(static_cast<int>(number));
            Sequence(static_cast<char>(byte), privateMarker);
            return i + 1;
        } else {
            // Not a sequence after all: what broke it is read as it is.
            return i;
        }
    }
    return bytes.size();
}

int AnsiScreen::Parameter(std::size_t i, int otherwise) const {
    return i < parameters_.size() && parameters_[i] >= 0 ? parameters_[i] : otherwise;
}

void AnsiScreen::Sequence(char final, bool privateMarker) {
    if (privateMarker)
        return;
    // A count of 0 moves by one, the same as a missing count.
    const long long count = std::max(1, Parameter(0, 1));
    switch (final) {
    case 'm':
        SelectGraphicRendition();
        break;
    case 'A':
        MoveTo(row_ - count, column_);
        break;
    case 'B':
        MoveTo(row_ + count, column_);
        break;
    case 'C':
        MoveTo(row_, column_ + count);
        break;
    case 'D':
        MoveTo(row_, column_ - count);
        break;
    case 'H':
    case 'f':
        // Positions in the sequence start at 1 and the cursor's at 0: "ESC[10;5H" goes to row 9,
        // column 4.
        MoveTo(static_cast<long long>(std::max(1, Parameter(0, 1))) - 1,
               static_cast<long long>(std::max(1, Parameter(1, 1))) - 1);
        break;
    case 's':
        // Only the position is saved, not the colours. Restoring without an earlier save goes to
        // the top left.
        savedRow_ = row_;
        savedColumn_ = column_;
        break;
    case 'u':
        MoveTo(savedRow_, savedColumn_);
        break;
    case 'K':
        EraseInLine(Parameter(0, 0));
        break;
    case 'J':
        EraseInDisplay(Parameter(0, 0));
        break;
    case 't': {
        // The 24-bit colours of the art editors: 0 for the background, 1 for the text.
        if (parameters_.size() < 4 || (Parameter(0, -1) != 0 && Parameter(0, -1) != 1))
            break;
        const PenColour colour =
            Rgb(MakeColor(std::min(Parameter(1, 0), 255), std::min(Parameter(2, 0), 255),
                          std::min(Parameter(3, 0), 255)));
        (Parameter(0, 0) == 1 ? fore_ : back_) = colour;
        penChanged_ = true;
        break;
    }
    default:
        break;
    }
}

void AnsiScreen::SelectGraphicRendition() {
    penChanged_ = true;
    // A bare "ESC[m" still holds one omitted parameter, which reads as 0 and resets the pen.
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const int code = Parameter(i, 0);
        if (code == 0) {
            fore_ = Basic(7);
            back_ = Basic(0);
            bold_ = blink_ = reverse_ = false;
        } else if (code == 1) {
            bold_ = true;
        } else if (code == 5 || code == 6) {
            blink_ = true;
        } else if (code == 7) {
            reverse_ = true;
        } else if (code == 22) {
            bold_ = false;
        } else if (code == 25) {
            blink_ = false;
        } else if (code == 27) {
            reverse_ = false;
        } else if (code >= 30 && code <= 37) {
            fore_ = Basic(code - 30);
        } else if (code == 39) {
            fore_ = Basic(7);
        } else if (code >= 40 && code <= 47) {
            back_ = Basic(code - 40);
        } else if (code == 49) {
            back_ = Basic(0);
        } else if (code >= 90 && code <= 97) {
            // Fixed, not Basic: these are bright already, and bold must not add another 8.
            fore_ = Fixed(code - 90 + 8);
        } else if (code >= 100 && code <= 107) {
            back_ = Fixed(code - 100 + 8);
        } else if ((code == 38 || code == 48) && Parameter(i + 1, 0) == 5) {
            const int index = std::min(Parameter(i + 2, 0), 255);
            // The first sixteen of the 256 are the sixteen themselves.
            (code == 38 ? fore_ : back_) = index < 16 ? Fixed(index) : Rgb(Xterm256Colour(index));
            // Steps over the arguments, which would otherwise be taken as codes of their own: in
            // "38;5;1" the 5 would set blink and the 1 bold.
            i += 2;
        } else if ((code == 38 || code == 48) && Parameter(i + 1, 0) == 2) {
            (code == 38 ? fore_ : back_) = Rgb(MakeColor(std::min(Parameter(i + 2, 0), 255),
                                                         std::min(Parameter(i + 3, 0), 255),
                                                         std::min(Parameter(i + 4, 0), 255)));
            i += 4;
        }
    }
}

std::uint8_t AnsiScreen::PaletteIndex(const PenColour& colour, bool brighter) {
    if (colour.rgb)
        return toPalette_.Index(colour.value);
    // Brightening is decided here rather than when the codes are read, so "1;31" and "31;1" give
    // the same result: 1 + 8 = 9, which is palette index 4.
    const int ansi = colour.brightens && brighter ? colour.ansi + 8 : colour.ansi;
    return AnsiToPalette[static_cast<std::size_t>(ansi & 15)];
}

// Works out the palette indexes only after a change, so whatever alters the colours or the bold,
// blink and reverse flags must set penChanged_. The cell's character stays a space; callers set
// their own on a copy.
const AnsiCell& AnsiScreen::Pen() {
    if (penChanged_) {
        // Reverse swaps the colours as the video card's attribute does, and bold and blink then
        // brighten what shows as text and as background.
        const PenColour& text = reverse_ ? back_ : fore_;
        const PenColour& background = reverse_ ? fore_ : back_;
        pen_.fore = PaletteIndex(text, bold_);
        pen_.back = PaletteIndex(background, blink_ && options_.iceColours);
        penChanged_ = false;
    }
    return pen_;
}

// Takes long long so that callers can pass sums and differences unchecked. A move past an edge
// stops there and does not wrap.
void AnsiScreen::MoveTo(long long row, long long column) {
    row_ = static_cast<int>(std::clamp<long long>(row, 0, MostAnsiRows - 1));
    column_ = static_cast<int>(std::clamp<long long>(column, 0, width_ - 1));
}

// Creates the row and those above it when missing. That can move rows_ in memory, so a reference
// from an earlier call may no longer hold.
std::vector<AnsiCell>& AnsiScreen::RowAt(int row) {
    if (rows_.size() <= static_cast<std::size_t>(row))
        rows_.resize(static_cast<std::size_t>(row) + 1);
    return rows_[static_cast<std::size_t>(row)];
}

void AnsiScreen::Put(char32_t character) {
    std::vector<AnsiCell>& row = RowAt(row_);
    const auto column = static_cast<std::size_t>(column_);
    if (column >= row.size()) {
        // Cells skipped by the cursor count as well: writing at column 10 of an empty row adds 11,
        // ten of them blank. Overwriting existing cells adds none and so still works once the
        // limit is reached.
        const std::size_t added = column + 1 - row.size();
        if (cells_ + added > MostAnsiCells) {
            if (!cellsLeftOut_)
                firstRowCut_ = row_;
            cellsLeftOut_ = true;
            return;
        }
        cells_ += added;
        row.resize(column + 1);
    }
    row[column] = Pen();
    row[column].character = character;
    // The art's editors move to the next row as soon as the last column is written.
    if (++column_ == width_)
        MoveTo(static_cast<long long>(row_) + 1, 0);
}

void AnsiScreen::EraseInLine(int mode) {
    std::vector<AnsiCell>& row = RowAt(row_);
    // Erased cells take the pen's current background, so erasing under a blue background paints
    // blue.
    AnsiCell blank = Pen();
    blank.character = U' ';
    const auto column = static_cast<std::size_t>(column_);
    // Mode 0 erases from the cursor to the end of the row, mode 1 from the start through the
    // cursor, and other modes the whole row.
    const std::size_t begin = mode == 0 ? column : 0;
    std::size_t end = mode == 1 ? column + 1 : static_cast<std::size_t>(width_);
    // Blank cells past the row's end are what it shows already.
    if (blank == AnsiCell{} && mode != 1) {
        // Shortening the row erases it and gives cells back to the limit. Mode 1 cannot do this,
        // because the cells after the cursor must remain.
        if (begin < row.size()) {
            cells_ -= row.size() - begin;
            row.resize(begin);
        }
        return;
    }
    if (end > row.size()) {
        const std::size_t added = end - row.size();
        if (cells_ + added > MostAnsiCells)
            end = row.size();
        else
            cells_ += added;
        row.resize(end);
    }
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(begin),
              row.begin() + static_cast<std::ptrdiff_t>(end), blank);
}

void AnsiScreen::EraseInDisplay(int mode) {
    const auto clearRow = [this](std::vector<AnsiCell>& row) {
        // The size has to be subtracted before the row is emptied. Swapping with a new vector
        // frees the memory, which clear() would keep.
        cells_ -= row.size();
        std::vector<AnsiCell>().swap(row);
    };
    if (mode == 2) {
        for (std::vector<AnsiCell>& row : rows_)
            clearRow(row);
        rows_.clear();
        // Erasing everything also sends the cursor to the top left.
        row_ = column_ = 0;
        return;
    }
    EraseInLine(mode);
    if (mode == 0) {
        // Each row is cleared before resize drops it, so that cells_ loses its cells too.
        for (std::size_t r = static_cast<std::size_t>(row_) + 1; r < rows_.size(); ++r)
            clearRow(rows_[r]);
        rows_.resize(std::min(rows_.size(), static_cast<std::size_t>(row_) + 1));
    } else if (mode == 1) {
        // With the cursor on row 30 this clears rows 6 to 29; rows 0 to 5 count as scrolled away
        // and stay. EraseInLine has already dealt with the cursor's own row.
        for (int r = std::max(0, row_ - (ScreenRows - 1)); r < row_; ++r)
            clearRow(RowAt(r));
    }
}
