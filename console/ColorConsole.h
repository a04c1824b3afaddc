#pragma once

#include "console/AttrManager.h"
#include "console/Console.h"

#include <cstdint>
#include <vector>

// A console whose cells keep the colours and typeface in force when they were written. Each
// cell holds the index of its attribute in a shared table; painting walks the cells in runs of
// equal attribute.
class TColorConsole : public TConsole {
    Q_OBJECT
public:
    explicit TColorConsole(QWidget* parent = nullptr);
    ~TColorConsole() override;

    std::int32_t& AttrCellAt(int col, int row) { return attrGrid_[CellIndex(col, row)]; }
    std::int32_t AttrCellAt(int col, int row) const { return attrGrid_[CellIndex(col, row)]; }
    TAttrManager& Attrs() { return attrs_; }
    const TAttrManager& Attrs() const { return attrs_; }
    const std::vector<std::int32_t>& CellWidths() const { return cellWidths_; }

protected:
    void PutChars(int col, int row, int count, const char* chars) override;
    void FillCells(int col, int row, int count, char c) override;
    void ResizeBuffer() override;
    void SetMetrics(const TextMetrics& metrics) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetCellAttrs(int col, int row, int count);
    void ReplaceAttrRun(std::int32_t attr, std::int32_t* entries, int n);

    std::vector<std::int32_t> attrGrid_;
    TAttrManager attrs_;
    std::vector<std::int32_t> cellWidths_;
};
