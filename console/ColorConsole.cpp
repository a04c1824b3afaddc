#include "console/ColorConsole.h"

#include "console/CellPainter.h"
#include "platform/ColorRef.h"
#include "platform/IoError.h"

#include <QPainter>

TColorConsole::TColorConsole(QWidget* parent)
    : TConsole(parent, [](TFixedFont& pen) -> std::unique_ptr<Screen> {
        return std::make_unique<ColorScreen>(pen);
    }) {
    // The base constructor could not reach this class's metrics; take them again.
    GridResized();
    Reset();
}

void TColorConsole::Write(std::string_view text) {
    if (!Options().Has(coStdOutput))
        throw io::EInOutError(io::FileNotOpen);
    if (!text.empty())
        WriteString(text);
}

void TColorConsole::Restart(const QString& face, TextEncoding encoding) {
    Reset();
    // The pane around the grid takes the background of the blank cells.
    SetColor(Font().BkColor());
    SetEncoding(encoding);
    Font().SetName(face);
}

void TColorConsole::GridResized() {
    cellWidths_.assign(static_cast<std::size_t>(Cols()), cellWidth_);
}

void TColorConsole::SetMetrics(const TextMetrics& metrics) {
    if (appliedFont_.Height() == Font().Height()) {
        // Only the face or the style changed: cells may grow, never shrink, so that text written
        // earlier in another face still fits.
        const int oldWidth = cellWidth_, oldHeight = cellHeight_, oldBaseline = baseline_,
                  oldOverhang = overhang_;
        SetCellMetrics(metrics);
        cellWidth_ = std::max(cellWidth_, oldWidth);
        cellHeight_ = std::max(cellHeight_, oldHeight);
        baseline_ = std::max(baseline_, oldBaseline);
        overhang_ = std::max(overhang_, oldOverhang);
        if (cellWidth_ == oldWidth && cellHeight_ == oldHeight && baseline_ == oldBaseline &&
            overhang_ == oldOverhang)
            return;
        std::fill(cellWidths_.begin(), cellWidths_.end(), cellWidth_);
        UpdateLayout();
        viewport()->update();
        return;
    }
    // Every attribute takes the new height; its style and colours stay.
    TAttrManager& attrs = Attrs();
    for (int i = 0; i < attrs.SlotCount(); ++i) {
        if (TAttr* attr = attrs.GetAttr(i))
            attr->SetHeight(Font().Height());
    }
    attrs.Reindex();
    std::fill(cellWidths_.begin(), cellWidths_.end(), metrics.averageWidth);
    TConsole::SetMetrics(metrics);
}

// Backgrounds first, then the text a colour at a time. Text that stays inside its cells cannot
// touch another run, so the order between runs changes no pixel; a run whose glyphs reach out of
// its cells is drawn on its own, clipped to them.
void TColorConsole::PaintCells(QPainter& painter, const QRect& clip, const CellRange& cells) {
    painter.setClipRect(clip);
    const CellGeometry cell{cellWidth_, cellHeight_, baseline_};
    const ColorScreen& screen = Cells();
    batches_.Clear();
    strays_.clear();
    int last = -1;
    const TAttr* attr = nullptr;
    const FontFace* face = nullptr;
    GlyphBatch* batch = nullptr;
    for (int r = cells.r0; r < cells.r1; ++r) {
        const std::int32_t* attrsOfRow = screen.AttrRowData(0, r);
        const char32_t* charsOfRow = screen.RowData(0, r);
        for (int c = cells.c0; c < cells.c1;) {
            const std::int32_t index = attrsOfRow[c];
            int n = 1;
            while (c + n < cells.c1 && attrsOfRow[c + n] == index)
                ++n;
            if (index != last) {
                attr = screen.Attrs().GetAttr(index);
                face = &faces_.For(*attr);
                batch = nullptr;
                last = index;
            }
            const QRect run = QRect(c * cellWidth_, r * cellHeight_, n * cellWidth_, cellHeight_)
                                  .intersected(clip);
            painter.fillRect(run, ToQColor(attr->BkColor()));
            const QPointF origin(c * cellWidth_ - face->slantShift, r * cellHeight_ + baseline_);
            if (!face->StaysInCells(charsOfRow + c, n, cell, attr->Underline())) {
                strays_.push_back({run, attr, face, origin, charsOfRow + c, n});
            } else {
                if (batch == nullptr)
                    batch =
                        &batches_.For(*face, attr->Color(), attr->Underline(), attr->StrikeOut());
                batch->Add(origin, charsOfRow + c, n, cell);
            }
            if (screen.HasMarks())
                AddMarks(r, c, n, origin, *face, *attr);
            c += n;
        }
    }
    batches_.Draw(painter);
    if (strays_.empty())
        return;
    GlyphBatch& single = batches_.For(*strays_.front().face, 0, false, false);
    for (const Stray& stray : strays_) {
        painter.setClipRect(stray.run);
        single.Start(*stray.face, stray.attr->Color(), stray.attr->Underline(),
                     stray.attr->StrikeOut());
        single.Add(stray.origin, stray.chars, stray.count, cell);
        single.Draw(painter);
    }
}

// Combining marks go on their cell's character: the same origin, the same colour.
void TColorConsole::AddMarks(int row, int col, int count, QPointF origin, const FontFace& face,
                             const TAttr& attr) {
    const CellGeometry cell{cellWidth_, cellHeight_, baseline_};
    for (int i = 0; i < count; ++i) {
        const std::u32string* marks = Cells().MarksAt(col + i, row);
        if (marks == nullptr)
            continue;
        GlyphBatch& batch = batches_.For(face, attr.Color(), false, false);
        for (const char32_t mark : *marks)
            batch.Add(origin + QPointF(i * cellWidth_, 0), &mark, 1, cell);
    }
}
