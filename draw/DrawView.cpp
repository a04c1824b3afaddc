#include "draw/DrawView.h"

#include "console/Screen.h"
#include "platform/ColorRef.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr std::array ZoomSteps = {6, 8, 10, 12, 14, 16, 20, 24, 32, 40, 48, 64};
// The zoom the view starts at, where the preview's typeface has the preview's size.
constexpr int StartZoom = 16;
const QString Typeface = QStringLiteral("Courier");

// The typeface's size in a cell of this height, with room above and below as in the preview.
int TextSize(int cellHeight) {
    return std::max(cellHeight * 13 / StartZoom, 5);
}

// Rounded down, so that the cells left of and above the canvas count from -1.
int CellOf(qint64 pixel, int cellSize) {
    return static_cast<int>(pixel >= 0 ? pixel / cellSize : -((-pixel + cellSize - 1) / cellSize));
}

QString CharacterText(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

} // namespace

DrawView::DrawView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::CrossCursor);
    font_.SetName(Typeface);
    UpdateMetrics();
}

void DrawView::SetCanvas(const Canvas* canvas) {
    canvas_ = canvas;
    CanvasChanged();
}

void DrawView::SetCursorPixel(std::optional<bool> lower) {
    if (lower == cursorPixel_)
        return;
    cursorPixel_ = lower;
    viewport()->update(CellRect(cursor_).adjusted(-2, -2, 2, 2));
}

void DrawView::Hold(bool held) {
    if (held == (held_ != nullptr))
        return;
    if (held) {
        held_ = canvas_;
        canvas_ = nullptr;
        viewport()->update();
        return;
    }
    canvas_ = std::exchange(held_, nullptr);
    CanvasChanged();
}

// Below a short document the view offers rows down to its bottom edge, to draw on at once; the
// tools add the lines they reach there, and the text stays as it is until they do.
int DrawView::RowCount() const {
    const int shown = viewport()->height() / cellHeight_;
    // A row below the last line is always there to type or draw into, however long the
    // document: using it adds the line.
    return std::max({canvas_ ? canvas_->Height() + 1 : 1, shown, 1});
}

int DrawView::ColumnCount() const {
    return canvas_ ? std::max(canvas_->Width(), 1) : 1;
}

void DrawView::CanvasChanged() {
    UpdateScrollBars();
    SetCellCursor(cursor_);
    viewport()->update();
}

void DrawView::SetDefaultColours(const DefaultColours& colours) {
    defaults_ = colours;
    viewport()->update();
}

void DrawView::SetZoom(int cellHeight, std::optional<QPoint> anchor) {
    const int zoom = std::clamp(cellHeight, ZoomSteps.front(), ZoomSteps.back());
    if (zoom == zoom_)
        return;
    // The point of the canvas under the anchor stays there: the cell cursor's corner when it is
    // in view, else the middle of the view.
    if (!anchor) {
        const QPoint corner = CellRect(cursor_).topLeft();
        anchor = viewport()->rect().contains(corner) ? corner : viewport()->rect().center();
    }
    const double x = (anchor->x() + horizontalScrollBar()->value()) / double(cellWidth_);
    const double y = (anchor->y() + verticalScrollBar()->value()) / double(cellHeight_);
    zoom_ = zoom;
    UpdateMetrics();
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x * cellWidth_)) - anchor->x());
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y * cellHeight_)) - anchor->y());
    viewport()->update();
    emit ZoomChanged(zoom_);
}

void DrawView::ZoomIn(std::optional<QPoint> anchor) {
    const auto next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom_);
    if (next != ZoomSteps.end())
        SetZoom(*next, anchor);
}

void DrawView::ZoomOut(std::optional<QPoint> anchor) {
    const auto next = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom_);
    if (next != ZoomSteps.begin())
        SetZoom(*(next - 1), anchor);
}

void DrawView::SetGridShown(bool shown) {
    grid_ = shown;
    viewport()->update();
}

void DrawView::UpdateMetrics() {
    // Every zoom keeps the proportions of the cell at the start: measured at each size, the
    // width would round on its own and the cells grow narrower as they shrink.
    static const int startWidth = [] {
        TFixedFont start;
        start.SetName(Typeface);
        start.SetHeight(TextSize(StartZoom));
        return start.Metrics().averageWidth;
    }();
    font_.SetStyle(false, false);
    font_.SetHeight(TextSize(zoom_));
    const TextMetrics metrics = font_.Metrics();
    cellHeight_ = zoom_;
    cellWidth_ = std::max(static_cast<int>(std::lround(double(zoom_) * startWidth / StartZoom)), 3);
    // The text sits in the middle of its cell, whatever the face's own leading.
    baseline_ = (cellHeight_ - metrics.height) / 2 + metrics.ascent;
}

void DrawView::UpdateScrollBars() {
    const QSize view = viewport()->size();
    const qint64 width = qint64{ColumnCount()} * cellWidth_;
    const qint64 height = qint64{RowCount()} * cellHeight_;
    const auto range = [](qint64 whole, int shown) {
        return static_cast<int>(std::clamp<qint64>(whole - shown, 0, INT_MAX));
    };
    horizontalScrollBar()->setRange(0, range(width, view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(cellWidth_);
    verticalScrollBar()->setRange(0, range(height, view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(cellHeight_);
}

void DrawView::SetCellCursor(CanvasPoint at) {
    at.column = std::clamp(at.column, 0, ColumnCount() - 1);
    at.row = std::clamp(at.row, 0, RowCount() - 1);
    const bool moved = !(at == cursor_);
    viewport()->update(CellRect(cursor_).adjusted(-2, -2, 2, 2));
    cursor_ = at;
    viewport()->update(CellRect(cursor_).adjusted(-2, -2, 2, 2));
    EnsureVisible(at);
    if (moved)
        emit CellCursorMoved(at);
}

void DrawView::EnsureVisible(CanvasPoint at) {
    const QRect cell = CellRect(at);
    const QRect view = viewport()->rect();
    if (cell.left() < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left());
    else if (cell.right() > view.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.right() -
                                        view.right());
    if (cell.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.top());
    else if (cell.bottom() > view.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - view.bottom());
}

void DrawView::SetOutline(std::optional<QRect> cells) {
    if (cells == outline_)
        return;
    outline_ = cells;
    viewport()->update();
}

CanvasPoint DrawView::CellAt(QPoint viewportPoint) const {
    const qint64 x = qint64{viewportPoint.x()} + horizontalScrollBar()->value();
    const qint64 y = qint64{viewportPoint.y()} + verticalScrollBar()->value();
    CanvasPoint at;
    at.row = static_cast<int>(std::clamp<qint64>(y / cellHeight_, 0, RowCount() - 1));
    at.column = static_cast<int>(std::clamp<qint64>(x / cellWidth_, 0, ColumnCount() - 1));
    return at;
}

bool DrawView::OnCanvas(QPoint viewportPoint) const {
    const qint64 x = qint64{viewportPoint.x()} + horizontalScrollBar()->value();
    const qint64 y = qint64{viewportPoint.y()} + verticalScrollBar()->value();
    return x >= 0 && y >= 0 && x < qint64{ColumnCount()} * cellWidth_ &&
           y < qint64{RowCount()} * cellHeight_;
}

ToolPoint DrawView::PointAt(QPoint viewportPoint) const {
    const qint64 x = qint64{viewportPoint.x()} + horizontalScrollBar()->value();
    const qint64 y = qint64{viewportPoint.y()} + verticalScrollBar()->value();
    ToolPoint at{{CellOf(y, cellHeight_), CellOf(x, cellWidth_)}};
    at.lowerHalf = y - qint64{at.cell.row} * cellHeight_ >= cellHeight_ / 2;
    return at;
}

QRect DrawView::CellRect(CanvasPoint at) const {
    return {at.column * cellWidth_ - horizontalScrollBar()->value(),
            at.row * cellHeight_ - verticalScrollBar()->value(), cellWidth_, cellHeight_};
}

namespace {

// An index by its number and colour value, as the text names it: 52 and 4 are told apart.
QString ColourName(CellColor colour, PreviewRules rules) {
    if (colour == DefaultColor)
        return QStringLiteral("default text colour");
    if (colour == ShownDefaultBackground)
        return QStringLiteral("default background");
    const QString hex = ToQColor(ColorValueOf(colour, rules)).name();
    return IsIndexed(colour) ? QStringLiteral("%1 (%2)").arg(IndexOf(colour)).arg(hex) : hex;
}

QString CharacterName(char32_t c) {
    switch (c) {
    case U' ':
        return QStringLiteral("space");
    case U'\u00A0':
        return QStringLiteral("no-break space");
    default:
        return CharacterText(c);
    }
}

} // namespace

QString DrawView::DescribeCell(CanvasPoint at) const {
    if (canvas_ == nullptr)
        return {};
    const ColumnCell cell = canvas_->At(at);
    return QStringLiteral("Row %1, column %2: %3, text %4 on %5")
        .arg(at.row + 1)
        .arg(at.column + 1)
        .arg(CharacterName(cell.look.character),
             ColourName(TextColorOf(cell.look), canvas_->Rules()),
             ColourName(BackgroundOf(cell.look), canvas_->Rules()));
}

ColorValue DrawView::Shown(CellColor colour) const {
    if (colour == DefaultColor)
        return defaults_.fore;
    if (colour == ShownDefaultBackground)
        return defaults_.back;
    return ColorValueOf(colour, canvas_->Rules());
}

QColor DrawView::TextColour(const Cell& cell) const {
    return ToQColor(Shown(TextColorOf(cell)));
}

QColor DrawView::BackgroundColour(const Cell& cell) const {
    return ToQColor(Shown(BackgroundOf(cell)));
}

void DrawView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int x0 = horizontalScrollBar()->value();
    const int y0 = verticalScrollBar()->value();
    const int firstRow = (y0 + dirty.top()) / cellHeight_;
    const int lastRow = std::min((y0 + dirty.bottom()) / cellHeight_, RowCount() - 1);
    const int firstColumn = (x0 + dirty.left()) / cellWidth_;
    const int lastColumn = std::min((x0 + dirty.right()) / cellWidth_, ColumnCount() - 1);
    // Beyond the canvas: the window's own colour, so that its edge shows.
    painter.fillRect(dirty, palette().color(QPalette::Dark));
    if (canvas_ != nullptr) {
        // Backgrounds first, then the characters a face and colour at a time, as the preview
        // draws them.
        batches_.Clear();
        // A wide character whose left half is out of view still draws its right half.
        const int from = firstColumn > 0 ? firstColumn - 1 : firstColumn;
        for (int row = firstRow; row <= lastRow; ++row) {
            ReadRow(row, from, lastColumn);
            PaintBackgrounds(painter, row, firstColumn, lastColumn);
            const int top = row * cellHeight_ - y0;
            for (int column = from; column <= lastColumn; ++column) {
                const ColumnCell& cell = rowCells_[static_cast<std::size_t>(column - from)];
                if (cell.span != 0)
                    AddText(
                        painter, cell,
                        QRect(column * cellWidth_ - x0, top, cell.span * cellWidth_, cellHeight_));
            }
        }
        batches_.Draw(painter);
    }
    if (grid_) {
        QColor line = palette().color(QPalette::Mid);
        line.setAlpha(128);
        painter.setPen(line);
        const int right = std::min((lastColumn + 1) * cellWidth_ - x0, viewport()->width());
        const int bottom = std::min((lastRow + 1) * cellHeight_ - y0, viewport()->height());
        for (int column = firstColumn; column <= lastColumn + 1; ++column)
            painter.drawLine(column * cellWidth_ - x0, 0, column * cellWidth_ - x0, bottom);
        for (int row = firstRow; row <= lastRow + 1; ++row)
            painter.drawLine(0, row * cellHeight_ - y0, right, row * cellHeight_ - y0);
    }
    if (outline_) {
        const QRect cells = outline_->normalized();
        const QRect area(cells.left() * cellWidth_ - x0, cells.top() * cellHeight_ - y0,
                         cells.width() * cellWidth_, cells.height() * cellHeight_);
        // Two dashes of opposite shades show on any colour.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        QRect cell = CellRect(cursor_);
        if (cursorPixel_) {
            const int upper = cell.height() / 2;
            cell = *cursorPixel_ ? cell.adjusted(0, upper, 0, 0)
                                 : cell.adjusted(0, 0, 0, upper - cell.height());
        }
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(cell.adjusted(-1, -1, 0, 0));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void DrawView::ReadRow(int row, int from, int lastColumn) {
    rowFrom_ = from;
    rowCells_.clear();
    if (row < canvas_->Height())
        for (int column = from; column <= lastColumn; ++column)
            rowCells_.push_back(canvas_->At({row, column}));
    else
        rowCells_.assign(static_cast<std::size_t>(lastColumn - from + 1),
                         ColumnCell{canvas_->Blank(), {}, 1, true, true});
}

// In runs of one colour.
void DrawView::PaintBackgrounds(QPainter& painter, int row, int firstColumn, int lastColumn) {
    const int x0 = horizontalScrollBar()->value();
    const int top = row * cellHeight_ - verticalScrollBar()->value();
    const auto cellAt = [&](int column) -> const ColumnCell& {
        return rowCells_[static_cast<std::size_t>(column - rowFrom_)];
    };
    for (int column = firstColumn; column <= lastColumn;) {
        const QColor back = BackgroundColour(cellAt(column).look);
        int end = column + 1;
        while (end <= lastColumn && BackgroundColour(cellAt(end).look) == back)
            ++end;
        painter.fillRect(column * cellWidth_ - x0, top, (end - column) * cellWidth_, cellHeight_,
                         back);
        column = end;
    }
}

const FontFace& DrawView::FaceFor(const Cell& look) {
    // Underlines and strike-through lines are the batches' to draw: the face needs only the
    // styles that change the glyphs.
    font_.SetStyle(look.Has(cellstyle::Bold), false, look.Has(cellstyle::Italic));
    return faces_.For(font_);
}

void DrawView::AddText(QPainter& painter, const ColumnCell& cell, const QRect& box) {
    const Cell& look = cell.look;
    const bool underline = look.Has(cellstyle::Underline);
    const bool strike = look.Has(cellstyle::StrikeThrough);
    if (!ShowsTextColor(look))
        return;
    const ColorValue colour = Shown(TextColorOf(look));
    const FontFace& face = FaceFor(look);
    const CellGeometry geometry{cellWidth_, cellHeight_, baseline_};
    const QPointF origin(box.left() - face.slantShift, box.top() + baseline_);
    // A wide character takes its second column as the preview's screen holds it.
    const char32_t characters[2] = {look.character, Screen::WideTail};
    const int count = cell.span == 2 ? 2 : 1;
    const std::span<const char32_t> marks =
        cell.characters.empty() ? std::span<const char32_t>()
                                : std::span<const char32_t>(cell.characters).subspan(1);
    if (face.StaysInCells(characters, count, geometry, underline)) {
        batches_.For(face, colour, underline, strike).Add(origin, characters, count, geometry);
        for (const char32_t mark : marks)
            batches_.For(face, colour, false, false).Add(origin, &mark, 1, geometry);
    } else {
        // A glyph that reaches out of its cells is cut at their edges, as the preview cuts it.
        stray_.Start(face, colour, underline, strike);
        stray_.Add(origin, characters, count, geometry);
        for (const char32_t mark : marks)
            stray_.Add(origin, &mark, 1, geometry);
        painter.save();
        painter.setClipRect(box);
        stray_.Draw(painter);
        painter.restore();
    }
    // A cell that edits skip is marked, so the user sees why it does not change.
    if (!cell.editable) {
        painter.setPen(QPen(ToQColor(colour), 1, Qt::DotLine));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void DrawView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void DrawView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const QPoint mouse = event->position().toPoint();
        if (event->angleDelta().y() > 0)
            ZoomIn(mouse);
        else if (event->angleDelta().y() < 0)
            ZoomOut(mouse);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void DrawView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // The area beyond the canvas is not a cell: a click there must not land on the edge cell.
    if (!OnCanvas(event->position().toPoint()))
        return;
    pressed_ = true;
    lastDragged_ = PointAt(event->position().toPoint());
    SetCellCursor(lastDragged_.cell);
    emit CellPressed(lastDragged_, event->button());
}

void DrawView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_)
        return;
    const ToolPoint at = PointAt(event->position().toPoint());
    if (at.cell == lastDragged_.cell && at.lowerHalf == lastDragged_.lowerHalf)
        return;
    lastDragged_ = at;
    emit CellDragged(at);
}

void DrawView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || (event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        return;
    pressed_ = false;
    emit CellReleased(PointAt(event->position().toPoint()));
}

void DrawView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            ZoomIn();
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            ZoomOut();
            return;
        }
    }
    // The tools accept the keys they use; the others scroll as in any view.
    event->ignore();
    emit KeyPressed(event);
    if (!event->isAccepted())
        QAbstractScrollArea::keyPressEvent(event);
}

void DrawView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(CellRect(cursor_).adjusted(-2, -2, 2, 2));
}

void DrawView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update(CellRect(cursor_).adjusted(-2, -2, 2, 2));
}

bool DrawView::event(QEvent* event) {
    // Ctrl+plus and Ctrl+minus zoom here even where a menu item claims the key; while the text
    // tool types, a letter is text, not a tool's key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool zoomKey = key->modifiers() & Qt::ControlModifier &&
                             (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal ||
                              key->key() == Qt::Key_Minus);
        const bool typed = takesTyping_ &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                           !key->text().isEmpty() && key->text().at(0).isPrint();
        if (zoomKey || typed) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}
