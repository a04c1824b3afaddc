#pragma once

#include "console/AttrManager.h"
#include "console/ScreenTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

// A screen whose cells keep the colours and typeface of the pen in force when they were
// written. Each cell holds the index of its attribute in a shared, counted table. A renderer
// sets the pen and writes through the render target. A growing grid counts the cells of the
// blocks it stores; the rows it does not store read as blank in the pen of the last clear, whose
// attribute it holds one count of, so that it stays.
class ColorScreen : public ScreenTarget {
public:
    // A screen with a pen of its own, which no window shows.
    ColorScreen();
    // The pen is read at every write; it must outlive the screen.
    explicit ColorScreen(TFixedFont& pen, ScreenHost* host = nullptr);

    TFixedFont& Pen() { return pen_; }
    const TFixedFont& Pen() const { return pen_; }

    std::int32_t& AttrCellAt(int col, int row) { return WritableAttrRow(row)[col]; }
    std::int32_t AttrCellAt(int col, int row) const { return AttrRowData(0, row)[col]; }
    const std::int32_t* AttrRowData(int col, int row) const {
        return attrGrid_.Row(PhysicalRow(row)) + col;
    }
    TAttrManager& Attrs() { return attrs_; }
    const TAttrManager& Attrs() const { return attrs_; }

    void PutChars(int col, int row, int count, const char32_t* chars) override;
    void FillCells(int col, int row, int count, char32_t c) override;
    void MoveRows(int from, int to, int count) override;

    // Only what differs reaches the pen, so that a style set again measures no face.
    void SetColors(ColorValue fore, ColorValue back) override;
    void SetStyle(bool bold, bool underline, bool italic, bool strikeOut) override;
    void Restart(const QString& face, TextEncoding encoding) override;

protected:
    void ResizeBuffer() override;
    void RowCountChanged() override;
    void RowsLeft(int row) override;
    long long SharedCells() const override;

private:
    std::int32_t* WritableAttrRow(int row);
    void SetCellAttrs(int col, int row, int count);
    void ReplaceAttrRun(std::int32_t attr, std::int32_t* entries, int n);

    std::unique_ptr<TFixedFont> ownPen_;
    TFixedFont& pen_;
    RowStore<std::int32_t> attrGrid_;
    TAttrManager attrs_;
};
