#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// The cells of a grid, row after row, kept in blocks of rows. A dense store is one block holding
// every row, like a plain array. A sparse store takes a block the first time one of its rows is
// written: a grid that grows by rows copies none of the rows it has, and rows never written
// take no memory, reading as blank. Once its writer is done with a block, equal blocks share one
// copy (art repeats itself: blank rows, borders, a nick before every empty line); a shared block
// that is written again gets a copy of its own first.
template <typename T> class RowStore {

public:
    void Dense(int cols, int rows, T blank) {
        Start(cols, blank, 31);
        blocks_.resize(1);
        blockCells_ = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
        Allocate(blocks_.front());
        held_ = distinct_ = 1;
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
    void SetRows(int rows) {
        const std::size_t blocks = (static_cast<std::size_t>(rows - 1) >> shift_) + 1;
        for (std::size_t b = blocks; b < blocks_.size(); ++b)
            Drop(b);
        blocks_.resize(blocks);
    }

    const T* Row(int row) const {
        const T* block = blocks_[BlockOf(row)].get();
        return block == nullptr ? blankRow_.data() : block + Offset(row);
    }
    T* WritableRow(int row) {
        std::shared_ptr<T[]>& block = blocks_[BlockOf(row)];
        if (block == nullptr || block.use_count() > 1) [[unlikely]]
            Own(block);
        return block.get() + Offset(row);
    }
    bool Stored(int row) const { return blocks_[BlockOf(row)] != nullptr; }
    // The cells a block holds, blank or written.
    std::size_t BlockCells() const { return blockCells_; }

    // The rows before this one are done with for now: when it starts a block, the block before
    // it shares the copy of an equal block seen before, if there is one.
    void Finished(int row) {
        if (row <= 0 || (static_cast<std::size_t>(row) & mask_) != 0 || blocks_.size() < 2)
            return;
        Share(BlockOf(row) - 1);
    }
    // The cells that shared blocks take no memory for: what the store would take more without
    // sharing.
    long long SharedCells() const {
        return static_cast<long long>(held_ - distinct_) * static_cast<long long>(blockCells_);
    }

private:
    void Start(int cols, T blank, int shift) {
        blocks_.clear();
        seen_.clear();
        held_ = 0;
        distinct_ = 0;
        cols_ = static_cast<std::size_t>(cols);
        blank_ = blank;
        blankRow_.assign(cols_, blank);
        shift_ = shift;
        mask_ = (std::size_t{1} << shift) - 1;
    }
    void Allocate(std::shared_ptr<T[]>& block) {
        block = std::make_shared_for_overwrite<T[]>(blockCells_);
        std::fill_n(block.get(), blockCells_, blank_);
    }
    // A block of its own for a writer: a new one, or a copy of one that is shared.
    void Own(std::shared_ptr<T[]>& block) {
        if (block == nullptr) {
            Allocate(block);
            ++held_;
        } else {
            auto own = std::make_shared_for_overwrite<T[]>(blockCells_);
            std::copy_n(block.get(), blockCells_, own.get());
            block = std::move(own);
        }
        ++distinct_;
    }
    // A few hundred cells spread over the block: enough to tell most blocks apart without reading
    // every cell, which would cost as much as writing them did.
    std::size_t Fingerprint(std::size_t b) const {
        constexpr std::size_t Samples = 509;
        const T* cells = blocks_[b].get();
        const std::size_t step = std::max<std::size_t>(blockCells_ / Samples, 1);
        std::size_t hash = 0;
        for (std::size_t i = 0; i < blockCells_; i += step)
            hash = (hash ^ static_cast<std::size_t>(cells[i])) * 1099511628211u;
        return hash;
    }
    bool Equal(std::size_t a, std::size_t b) const {
        return std::equal(blocks_[a].get(), blocks_[a].get() + blockCells_, blocks_[b].get());
    }
    void Share(std::size_t b) {
        // A block already shared has not been written since; one not stored reads as blank.
        if (blocks_[b] == nullptr || blocks_[b].use_count() > 1)
            return;
        const auto [seen, first] = seen_.try_emplace(Fingerprint(b), b);
        if (first)
            return;
        const std::size_t other = seen->second;
        if (other >= blocks_.size() || blocks_[other] == nullptr || !Equal(other, b)) {
            // The block seen under this fingerprint differs or has gone: this one takes its place.
            seen->second = b;
            return;
        }
        blocks_[b] = blocks_[other];
        --distinct_;
    }
    void Drop(std::size_t b) {
        if (blocks_[b] == nullptr)
            return;
        --held_;
        if (blocks_[b].use_count() == 1)
            --distinct_;
        blocks_[b].reset();
    }
    std::size_t BlockOf(int row) const { return static_cast<std::size_t>(row) >> shift_; }
    std::size_t Offset(int row) const { return (static_cast<std::size_t>(row) & mask_) * cols_; }

    std::vector<std::shared_ptr<T[]>> blocks_;
    // The block last seen with each fingerprint.
    std::unordered_map<std::size_t, std::size_t> seen_;
    // The blocks stored, and the copies they hold between them.
    std::size_t held_ = 0;
    std::size_t distinct_ = 0;
    std::vector<T> blankRow_;
    std::size_t cols_ = 0;
    std::size_t blockCells_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 0;
    T blank_{};
};
