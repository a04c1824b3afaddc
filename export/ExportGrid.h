#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
    bool operator==(const ExportCell& other) const {
        return character == other.character && width == other.width && SameLook(other) &&
               written == other.written && marks == other.marks.View();
    }
};

// The rows of an export. A row equal to one of the few distinct rows before it is kept once
// (art repeats rows: a nick before each of a million empty lines, blank rows, borders), so that
// each further copy takes the memory of an index; a row written through an index of its own gets
// a copy of its own first.
class ExportRows {
public:
    using Row = std::vector<ExportCell>;

    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    const Row& operator[](std::size_t i) const { return distinct_[index_[i]]; }
    Row& operator[](std::size_t i);
    const Row& back() const { return (*this)[size() - 1]; }
    void push_back(Row row);
    // New rows are empty.
    void resize(std::size_t rows);
    void clear() { *this = {}; }
    // The cells kept for all rows, each distinct row counted once.
    long long CellsKept() const { return cellsKept_; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;
        const_iterator() = default;
        const_iterator(const ExportRows* rows, std::size_t at)
            : rows_(rows)
            , at_(at) {}
        const Row& operator*() const { return (*rows_)[at_]; }
        const Row* operator->() const { return &(*rows_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        const ExportRows* rows_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    void Release(std::uint32_t distinct);

    std::vector<Row> distinct_;
    // How many rows refer to each distinct row.
    std::vector<std::uint32_t> refs_;
    std::vector<std::uint32_t> index_;
    long long cellsKept_ = 0;
};

// The preview's cells, row by row. Each row ends at its last written cell.
struct ExportGrid {
    ExportRows rows;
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
int WrittenLength(const ExportRows::Row& row);

// Appends the character in UTF-8. Byte 127 and the C1 controls become the box the preview shows
// for them; the other control characters, which a page or a terminal would act on instead of
// showing, and anything that is not a character become U+FFFD.
void AppendShownUtf8(std::string& out, char32_t character);
// The cell's character and its marks, as AppendShownUtf8 shows each.
void AppendShownCell(std::string& out, const ExportCell& cell);
