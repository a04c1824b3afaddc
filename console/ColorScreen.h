#pragma once

#include "console/AttrManager.h"
#include "console/Screen.h"

#include <cstdint>
#include <vector>

// A screen whose cells keep the colours and typeface of the pen in force when they were
// written. Each cell holds the index of its attribute in a shared, counted table.
class TColorScreen : public TScreen {
public:
    // The pen is read at every write; it must outlive the screen.
    explicit TColorScreen(const TFixedFont& pen, TScreenHost* host = nullptr);

    std::int32_t& AttrCellAt(int col, int row) { return attrGrid_[CellIndex(col, row)]; }
    std::int32_t AttrCellAt(int col, int row) const { return attrGrid_[CellIndex(col, row)]; }
    const std::int32_t* AttrRowData(int col, int row) const {
        return &attrGrid_[CellIndex(col, row)];
    }
    TAttrManager& Attrs() { return attrs_; }
    const TAttrManager& Attrs() const { return attrs_; }

    void PutChars(int col, int row, int count, const char32_t* chars) override;
    void FillCells(int col, int row, int count, char32_t c) override;
    void MoveRows(int from, int to, int count) override;

protected:
    void ResizeBuffer() override;

private:
    void SetCellAttrs(int col, int row, int count);
    void ReplaceAttrRun(std::int32_t attr, std::int32_t* entries, int n);

    const TFixedFont& pen_;
    std::vector<std::int32_t> attrGrid_;
    TAttrManager attrs_;
};
