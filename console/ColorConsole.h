#pragma once

#include "console/ColorScreen.h"
#include "console/Console.h"

#include <cstdint>
#include <vector>

// A console whose cells keep the colours and typeface in force when they were written; its
// screen holds the attribute of every cell, and painting walks the cells in runs of equal
// attribute. As a render target it writes as its standard output would, so that the view
// follows the text.
class TColorConsole : public TConsole, public RenderTarget {
    Q_OBJECT
public:
    explicit TColorConsole(QWidget* parent = nullptr);

    using TConsole::Write;
    // The pen is the console's font: colours and style reach the screen through it.
    void SetColors(ColorValue fore, ColorValue back) override {
        WritableCells().SetColors(fore, back);
    }
    void SetStyle(bool bold, bool underline, bool italic, bool strikeOut) override {
        WritableCells().SetStyle(bold, underline, italic, strikeOut);
    }
    // Text goes in as standard output hands it over, and only while this console is its device:
    // without it the write fails as a write to a closed file does.
    void Write(std::string_view text) override;
    void EndLine() override { Write("\r\n"); }
    const Screen& Grid() const override { return Cells(); }
    void Restart(const QString& face, TextEncoding encoding) override;

    const ColorScreen& Cells() const { return static_cast<const ColorScreen&>(*screen_); }
    std::int32_t& AttrCellAt(int col, int row) { return WritableCells().AttrCellAt(col, row); }
    std::int32_t AttrCellAt(int col, int row) const { return Cells().AttrCellAt(col, row); }
    TAttrManager& Attrs() { return WritableCells().Attrs(); }
    const TAttrManager& Attrs() const { return Cells().Attrs(); }
    const std::vector<std::int32_t>& CellWidths() const { return cellWidths_; }

protected:
    void GridResized() override;
    void SetMetrics(const TextMetrics& metrics) override;
    void PaintCells(QPainter& painter, const QRect& logicalClip, const CellRange& cells) override;

private:
    ColorScreen& WritableCells() { return static_cast<ColorScreen&>(*screen_); }
    void AddMarks(int row, int col, int count, QPointF origin, const FontFace& face,
                  const TAttr& attr);

    // A run whose glyphs reach out of its cells, drawn after the batches.
    struct Stray {
        QRect run;
        const TAttr* attr;
        const FontFace* face;
        QPointF origin;
        const char32_t* chars;
        int count;
    };
    std::vector<Stray> strays_;

    std::vector<std::int32_t> cellWidths_;
};
