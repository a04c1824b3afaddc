#pragma once

#include <QRgb>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The combining marks on a cell. Few cells have any, and art has millions of cells: a cell
// without marks keeps one empty pointer.
class CellMarks {
public:
    CellMarks() = default;
    CellMarks(const CellMarks& other) { *this = other.View(); }
    CellMarks& operator=(const CellMarks& other) {
        if (this != &other)
            *this = other.View();
        return *this;
    }
    CellMarks(CellMarks&&) noexcept = default;
    CellMarks& operator=(CellMarks&&) noexcept = default;
    ~CellMarks() = default;
    CellMarks& operator=(std::u32string_view marks) {
        text_ = marks.empty() ? nullptr : std::make_unique<std::u32string>(marks);
        return *this;
    }

    bool empty() const { return text_ == nullptr; }
    std::u32string_view View() const { return text_ ? std::u32string_view(*text_) : U""; }
    auto begin() const { return View().begin(); }
    auto end() const { return View().end(); }
    bool operator==(std::u32string_view other) const { return View() == other; }

private:
    std::unique_ptr<std::u32string> text_;
};

// One cell of the preview as the exports see it, independent of how the console stores it.
struct ExportCell {
    char32_t character = U' ';
    // 1, or 2 for a character that takes this cell and the next; the next cell then has width 0
    // and is covered by this one.
    std::uint8_t width = 1;
    QRgb fore = qRgb(0, 0, 0);
    QRgb back = qRgb(255, 255, 255);
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool strike = false;
    // False for a cell that nothing was written to: a blank of the console.
    bool written = true;
    // Combining marks that sit on the character.
    CellMarks marks;

    // Whether two cells can share one run of equal attributes.
    bool SameLook(const ExportCell& other) const {
        return fore == other.fore && back == other.back && bold == other.bold &&
               underline == other.underline && italic == other.italic && strike == other.strike;
    }
};

// The preview's cells, row by row. Each row ends at its last written cell.
struct ExportGrid {
    std::vector<std::vector<ExportCell>> rows;
    // The colours of the page around the rows, and of the cells nothing was written to: those a
    // line starts in.
    QRgb blankFore = qRgb(0, 0, 0);
    QRgb blankBack = qRgb(255, 255, 255);
    // The least width, in cells: a channel window is as wide as its columns, whatever its rows
    // hold.
    int width = 0;
    // The width of the widest row, in cells, or the least width.
    int Columns() const;
};

// A row's cells without the unwritten ones at its end.
int WrittenLength(const std::vector<ExportCell>& row);

// Appends the character in UTF-8. Byte 127 and the C1 controls become the box the preview shows
// for them; the other control characters, which a page or a terminal would act on instead of
// showing, and anything that is not a character become U+FFFD.
void AppendShownUtf8(std::string& out, char32_t character);
// The cell's character and its marks, as AppendShownUtf8 shows each.
void AppendShownCell(std::string& out, const ExportCell& cell);
