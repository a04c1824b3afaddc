#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <vector>

// The cells of a grid, row after row, kept in blocks of rows. A dense store is one block holding
// every row, like a plain array. A sparse store takes a block the first time one of its rows is
// written: a grid that grows by rows copies none of the rows it has, and rows never written
// take no memory, reading as blank.
template <typename T> class RowStore {
public:
    void Dense(int cols, int rows, T blank) {
        Start(cols, blank, 31);
        blocks_.resize(1);
        blockCells_ = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
        Allocate(blocks_.front());
    }
    void Sparse(int cols, int rows, T blank) {
        // Blocks of some 16,000 cells: a few rows of a wide grid, a hundred or so of 80 columns.
        constexpr std::size_t BlockTarget = 1 << 14;
        const std::size_t blockRows =
            std::max<std::size_t>(BlockTarget / static_cast<std::size_t>(cols), 1);
        Start(cols, blank, static_cast<int>(std::bit_width(blockRows)) - 1);
        blockCells_ = (std::size_t{1} << shift_) * static_cast<std::size_t>(cols);
        SetRows(rows);
    }
    // A sparse store takes or drops rows at its end; the rows it takes read as blank unless
    // their block holds them already.
    void SetRows(int rows) { blocks_.resize((static_cast<std::size_t>(rows - 1) >> shift_) + 1); }

    const T* Row(int row) const {
        const T* block = blocks_[BlockOf(row)].get();
        return block == nullptr ? blankRow_.data() : block + Offset(row);
    }
    T* WritableRow(int row) {
        std::unique_ptr<T[]>& block = blocks_[BlockOf(row)];
        if (block == nullptr)
            Allocate(block);
        return block.get() + Offset(row);
    }
    bool Stored(int row) const { return blocks_[BlockOf(row)] != nullptr; }
    // The cells a block holds, blank or written.
    std::size_t BlockCells() const { return blockCells_; }

private:
    void Start(int cols, T blank, int shift) {
        blocks_.clear();
        cols_ = static_cast<std::size_t>(cols);
        blank_ = blank;
        blankRow_.assign(cols_, blank);
        shift_ = shift;
        mask_ = (std::size_t{1} << shift) - 1;
    }
    void Allocate(std::unique_ptr<T[]>& block) {
        block = std::make_unique_for_overwrite<T[]>(blockCells_);
        std::fill_n(block.get(), blockCells_, blank_);
    }
    std::size_t BlockOf(int row) const { return static_cast<std::size_t>(row) >> shift_; }
    std::size_t Offset(int row) const { return (static_cast<std::size_t>(row) & mask_) * cols_; }

    std::vector<std::unique_ptr<T[]>> blocks_;
    std::vector<T> blankRow_;
    std::size_t cols_ = 0;
    std::size_t blockCells_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 0;
    T blank_{};
};
