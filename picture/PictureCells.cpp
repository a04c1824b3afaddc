#include "picture/PictureCells.h"

#include "model/Utf8.h"
#include "picture/ColourChoice.h"

#include <array>

namespace {

constexpr char32_t FullBlock = U'\u2588';

// The quarter blocks by the quarters they fill: upper left 1, upper right 2, lower left 4,
// lower right 8. Neither none nor all has one: those are blanks.
constexpr std::array<char32_t, 16> QuarterGlyphs = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U' ',
};

Cell MakeCell(char32_t character, CellColor fore, CellColor back, TextEncoding encoding) {
    Cell cell;
    cell.character = character;
    cell.fore = fore;
    cell.back = back;
    if (encoding == TextEncoding::Utf8) {
        std::string bytes;
        utf8::Append(bytes, character);
        cell.size = static_cast<std::uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), cell.bytes.begin());
    } else {
        // Only blanks are asked of a Windows-1252 document; a space is the same byte there.
        cell.bytes[0] = static_cast<char>(character);
        cell.size = 1;
    }
    return cell;
}

class RowMaker {
public:
    RowMaker(TextEncoding encoding, PreviewRules rules)
        : encoding_(encoding)
        // The Classic rules know no default colours: a line starts black on white there.
        , blank_(rules == PreviewRules::Classic ? IndexedColor(0) : DefaultColor) {}

    // One colour over the whole cell.
    void Solid(int index) {
        if (index == TransparentPixel) {
            Put(U' ', fore_, blank_);
        } else if (back_ != ColourOf(index) && fore_ == ColourOf(index) &&
                   encoding_ == TextEncoding::Utf8) {
            // The text colour is already this one and the background another: a full block
            // keeps both and needs no code.
            Put(FullBlock, fore_, back_);
        } else {
            Put(U' ', fore_, ColourOf(index));
        }
    }

    // The quarters in `mask` in one colour, the others in another.
    void Split(unsigned mask, int inMask, int others) {
        const CellColor a = ColourOf(inMask);
        const CellColor b = ColourOf(others);
        const unsigned flipped = ~mask & 15u;
        // The default can only be a background; else the form whose colours are in place.
        const bool flip = inMask == TransparentPixel ||
                          (others != TransparentPixel && (fore_ == b || back_ == a) &&
                           !(fore_ == a || back_ == b));
        if (flip)
            Put(QuarterGlyphs[flipped], b, a);
        else
            Put(QuarterGlyphs[mask], a, b);
    }

    std::vector<Cell> Take() {
        while (!row_.empty() && row_.back().character == U' ' && row_.back().back == blank_)
            row_.pop_back();
        std::vector<Cell> row = std::move(row_);
        row_.clear();
        fore_ = back_ = DefaultColor;
        return row;
    }

private:
    CellColor ColourOf(int index) const {
        return index == TransparentPixel ? blank_ : IndexedColor(index);
    }

    void Put(char32_t character, CellColor fore, CellColor back) {
        row_.push_back(MakeCell(character, fore, back, encoding_));
        fore_ = fore;
        back_ = back;
    }

    TextEncoding encoding_;
    CellColor blank_;
    std::vector<Cell> row_;
    CellColor fore_ = DefaultColor;
    CellColor back_ = DefaultColor;
};

// A cell of four quarters in at most two colours.
void PutPixels(RowMaker& row, const std::array<int, 4>& pixels) {
    const int first = pixels[0];
    unsigned mask = 0;
    int other = first;
    for (unsigned i = 0; i < 4; ++i) {
        if (pixels[i] == first)
            mask |= 1u << i;
        else
            other = pixels[i];
    }
    if (other == first)
        row.Solid(first);
    else
        row.Split(mask, first, other);
}

} // namespace

std::vector<std::vector<Cell>> CellsOfPixels(const std::vector<int>& indexes, int width, int height,
                                             CellForm form, TextEncoding encoding,
                                             PreviewRules rules) {
    const auto at = [&](int x, int y) {
        return indexes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    };
    const int across = form == CellForm::QuarterBlocks ? 2 : 1;
    const int down = form == CellForm::Whole ? 1 : 2;
    std::vector<std::vector<Cell>> rows;
    RowMaker row(encoding, rules);
    for (int y = 0; y + down <= height; y += down) {
        for (int x = 0; x + across <= width; x += across) {
            if (form == CellForm::Whole) {
                row.Solid(at(x, y));
            } else if (form == CellForm::HalfBlocks) {
                // Upper and lower are the quarters 1|2 and 4|8.
                PutPixels(row, {at(x, y), at(x, y), at(x, y + 1), at(x, y + 1)});
            } else {
                PutPixels(row, {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)});
            }
        }
        rows.push_back(row.Take());
    }
    return rows;
}
