#pragma once

#include "cells/Cell.h"
#include "console/CellPainter.h"
#include "console/FixedFont.h"
#include "draw/Canvas.h"
#include "draw/ToolPoint.h"
#include "model/DefaultColours.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

// The canvas on screen: the document's cells at a zoom the user picks, with optional grid lines,
// a cell cursor for the keyboard, the selection and the outline of a shape being drawn. It paints
// only the cells in view, so a document of any size scrolls without delay. Characters are drawn
// as the preview draws them, from the same faces and fallback faces. What the mouse and keys
// mean is the tools' business; the view only tells which cell they reached.
class DrawView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DrawView(QWidget* parent = nullptr);

    void SetCanvas(const Canvas* canvas);
    // While held, the view leaves the canvas alone and shows no cells: it is being read
    // elsewhere. Scroll positions stay.
    void Hold(bool held);
    // The canvas changed, perhaps its size too: the scroll ranges and the cells follow.
    void CanvasChanged();
    void SetDefaultColours(const DefaultColours& colours);

    // The zoom is the cell's height in pixels, one of a few steps; the width keeps the
    // proportions of the font's cell.
    int Zoom() const { return zoom_; }
    // The canvas stays in place under the anchor, a point of the view: the mouse, or by default
    // the cell cursor.
    void SetZoom(int cellHeight, std::optional<QPoint> anchor = std::nullopt);
    void ZoomIn(std::optional<QPoint> anchor = std::nullopt);
    void ZoomOut(std::optional<QPoint> anchor = std::nullopt);
    void SetGridShown(bool shown);
    QSize CellSize() const { return {cellWidth_, cellHeight_}; }

    CanvasPoint CellCursor() const { return cursor_; }
    // The canvas's rows, and below a short document the rows down to the view's bottom edge.
    int RowCount() const;
    // Moves the cell cursor, kept on the canvas, and scrolls it into view.
    void SetCellCursor(CanvasPoint at);
    // In half-blocks the cursor marks one pixel of its cell: the lower one, or the upper.
    void SetCursorPixel(std::optional<bool> lower);
    // The outlined rectangle of cells (a selection or a shape on its way), or none.
    void SetOutline(std::optional<QRect> cells);
    std::optional<QRect> Outline() const { return outline_; }
    // While the text tool types, plain keys are text rather than the tools' shortcuts.
    void SetTakesTyping(bool takes) { takesTyping_ = takes; }

    // The cell under a point of the viewport, clamped to the canvas.
    CanvasPoint CellAt(QPoint viewportPoint) const;
    // The cell under a point and its half, off the canvas where the point is: a stroke dragged
    // out of it must not land on its edge.
    ToolPoint PointAt(QPoint viewportPoint) const;
    bool OnCanvas(QPoint viewportPoint) const;
    QRect CellRect(CanvasPoint at) const;
    // How a cell reads to a person: its character and colours.
    QString DescribeCell(CanvasPoint at) const;

signals:
    void CellPressed(ToolPoint at, Qt::MouseButton button);
    void CellDragged(ToolPoint at);
    void CellReleased(ToolPoint at);
    void CellCursorMoved(CanvasPoint at);
    void ZoomChanged(int cellHeight);
    // A key the view does not use itself, for the tools; they accept what they use.
    void KeyPressed(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateMetrics();
    void UpdateScrollBars();
    void EnsureVisible(CanvasPoint at);
    int ColumnCount() const;
    // A shown colour (TextColorOf, BackgroundOf) in the current rules and default colours.
    ColorValue Shown(CellColor colour) const;
    QColor TextColour(const Cell& cell) const;
    QColor BackgroundColour(const Cell& cell) const;
    void PaintBackgrounds(QPainter& painter, int row, int firstColumn, int lastColumn);
    // A cell's character goes into the batch of its face and colour, or, where its glyph reaches
    // out of its cells, is drawn at once, cut at their edges.
    void AddText(QPainter& painter, const ColumnCell& cell, const QRect& box);
    const FontFace& FaceFor(const Cell& look);
    // The cells of a row in view, and the one before them whose wide character reaches in.
    void ReadRow(int row, int from, int lastColumn);

    const Canvas* canvas_ = nullptr;
    const Canvas* held_ = nullptr;
    DefaultColours defaults_;
    int zoom_ = 16;
    bool grid_ = false;
    int cellWidth_ = 8;
    int cellHeight_ = 16;
    int baseline_ = 12;
    // The preview's typeface at the zoom's size; its style follows each cell.
    TFixedFont font_;
    FontFaceCache faces_;
    // Kept from paint to paint for their storage: the glyphs of one face in one colour, and the
    // cells of the row being painted.
    GlyphBatches batches_;
    GlyphBatch stray_;
    std::vector<ColumnCell> rowCells_;
    int rowFrom_ = 0;
    CanvasPoint cursor_;
    std::optional<bool> cursorPixel_;
    std::optional<QRect> outline_;
    bool pressed_ = false;
    bool takesTyping_ = false;
    ToolPoint lastDragged_;
};
