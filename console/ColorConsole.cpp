#include "console/ColorConsole.h"

#include "console/CellPainter.h"
#include "platform/ColorRef.h"

#include <QPaintEvent>
#include <QPainter>

TColorConsole::TColorConsole(QWidget* parent)
    : TConsole(parent) {
    // The base constructor could not reach this class's grid; build it and take the metrics again.
    ResizeBuffer();
    Reset();
}

TColorConsole::~TColorConsole() {
    ReleaseStandardFiles();
}

void TColorConsole::ResizeBuffer() {
    TConsole::ResizeBuffer();
    const std::size_t cells = charGrid_.size();
    attrGrid_.assign(cells, 0);
    cellWidths_.assign(static_cast<std::size_t>(std::max(Cols(), 0)), cellWidth_);
    attrs_.Clear();
    const int attr = attrs_.Intern(Font());
    attrGrid_.assign(cells, attr);
    attrs_.ChangeRefs(attr, static_cast<std::int32_t>(cells));
}

void TColorConsole::PutChars(int col, int row, int count, const char* chars) {
    if (count == 0)
        return;
    SetCellAttrs(col, row, count);
    TConsole::PutChars(col, row, count, chars);
}

void TColorConsole::FillCells(int col, int row, int count, char c) {
    if (count == 0)
        return;
    SetCellAttrs(col, row, count);
    TConsole::FillCells(col, row, count, c);
}

void TColorConsole::SetCellAttrs(int col, int row, int count) {
    const int attr = attrs_.Intern(Font());
    if (count == 1) {
        // The common case of one character: no run to walk.
        std::int32_t& entry = AttrCellAt(col, row);
        const std::int32_t old = entry;
        if (old == attr)
            return;
        attrs_.ChangeRefs(attr, 1);
        entry = attr;
        attrs_.ChangeRefs(old, -1);
        return;
    }
    // Added before the old references go, so an attribute that replaces itself never drops to 0.
    attrs_.ChangeRefs(attr, count);
    while (count > 0) {
        const int n = std::min(Cols() - col, count);
        ReplaceAttrRun(attr, &AttrCellAt(col, row), n);
        count -= n;
        col = 0;
        ++row;
    }
}

void TColorConsole::ReplaceAttrRun(std::int32_t attr, std::int32_t* entries, int n) {
    while (n > 0) {
        const std::int32_t old = entries[0];
        int length = 0;
        while (length < n && entries[length] == old)
            entries[length++] = attr;
        attrs_.ChangeRefs(old, -length);
        entries += length;
        n -= length;
    }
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
    for (int i = 0; i < attrs_.SlotCount(); ++i) {
        if (TAttr* attr = attrs_.GetAttr(i))
            attr->SetHeightKeepingShift(Font().Height());
    }
    std::fill(cellWidths_.begin(), cellWidths_.end(), metrics.averageWidth);
    TConsole::SetMetrics(metrics);
}

void TColorConsole::paintEvent(QPaintEvent* event) {
    CatchUpBeforePaint();
    QPainter painter(viewport());
    if (cellWidth_ <= 0 || cellHeight_ <= 0) {
        painter.fillRect(event->rect(), ToQColor(Color()));
        return;
    }
    painter.translate(-viewCol_ * cellWidth_, -viewRow_ * cellHeight_);
    QRect clip = LogicalClip(event->rect());
    const auto [c0, c1, r0, r1] = CellsToPaint(clip);
    FillOutsideGrid(painter, clip);
    painter.setClipRect(clip);

    int last = -1;
    TAttr* attr = nullptr;
    for (int r = r0; r < r1; ++r) {
        const std::int32_t* attrsOfRow = &attrGrid_[CellIndex(0, r)];
        const char* charsOfRow = &charGrid_[CellIndex(0, r)];
        for (int c = c0; c < c1;) {
            const std::int32_t index = attrsOfRow[c];
            int n = 1;
            while (c + n < c1 && attrsOfRow[c + n] == index)
                ++n;
            if (index != last) {
                attr = attrs_.GetAttr(index);
                painter.setPen(ToQColor(attr->Color()));
                last = index;
            }
            // Each run on its own background, its text clipped to it.
            const QRect run = QRect(c * cellWidth_, r * cellHeight_, n * cellWidth_, cellHeight_)
                                  .intersected(clip);
            painter.setClipRect(run);
            painter.fillRect(run, ToQColor(attr->BkColor()));
            DrawCells(painter, attr->RawFont(), attr->Glyphs(),
                      QPointF(c * cellWidth_ - attr->SlantShift, r * cellHeight_ + baseline_),
                      charsOfRow + c, n, cellWidth_, attr->Underline());
            c += n;
        }
    }
    painter.setClipping(false);
    PaintCaret(painter);
}
