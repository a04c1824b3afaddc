#include "console/ColorConsole.h"

#include "console/CellPainter.h"
#include "platform/ColorRef.h"

#include <QPainter>

TColorConsole::TColorConsole(QWidget* parent)
    : TConsole(parent, [](const TFixedFont& pen) -> std::unique_ptr<TScreen> {
        return std::make_unique<TColorScreen>(pen);
    }) {
    // The base constructor could not reach this class's metrics; take them again.
    GridResized();
    Reset();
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
    std::fill(cellWidths_.begin(), cellWidths_.end(), metrics.averageWidth);
    TConsole::SetMetrics(metrics);
}

void TColorConsole::PaintCells(QPainter& painter, const QRect& clip, const CellRange& cells) {
    painter.setClipRect(clip);
    const TColorScreen& screen = Screen();
    int last = -1;
    const TAttr* attr = nullptr;
    const TFace* face = nullptr;
    for (int r = cells.r0; r < cells.r1; ++r) {
        const std::int32_t* attrsOfRow = screen.AttrRowData(0, r);
        const char* charsOfRow = screen.RowData(0, r);
        for (int c = cells.c0; c < cells.c1;) {
            const std::int32_t index = attrsOfRow[c];
            int n = 1;
            while (c + n < cells.c1 && attrsOfRow[c + n] == index)
                ++n;
            if (index != last) {
                attr = screen.Attrs().GetAttr(index);
                face = &faces_.For(*attr);
                painter.setPen(ToQColor(attr->Color()));
                last = index;
            }
            // Each run on its own background, its text clipped to it.
            const QRect run = QRect(c * cellWidth_, r * cellHeight_, n * cellWidth_, cellHeight_)
                                  .intersected(clip);
            painter.setClipRect(run);
            painter.fillRect(run, ToQColor(attr->BkColor()));
            DrawCells(painter, *face,
                      QPointF(c * cellWidth_ - face->slantShift, r * cellHeight_ + baseline_),
                      charsOfRow + c, n, cellWidth_, attr->Underline());
            c += n;
        }
    }
}
