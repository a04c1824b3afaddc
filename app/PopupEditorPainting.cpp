// The editor's painting: each line's cells in view, the badges and bands of codes, the selection,
// the caret and what an input method is composing.
#include "app/PopupEditor.h"

#include "app/CodeMarks.h"
#include "console/BlockGlyphs.h"
#include "model/ControlCodes.h"
#include "model/ModernCodes.h"
#include "model/Utf8.h"
#include "platform/Cp1252.h"
#include "preview/ModernScanner.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

// What an input method is composing stands at the caret, underlined, on the editor's background
// over the cells it takes, until it is committed.
void PopupEditor::PaintPreedit(QPainter& painter) {
    int cells = 0;
    for (const char32_t c : preedit_.toUcs4())
        cells += utf8::CellWidth(c);
    const QRect at = CellRect(Caret());
    const QRectF box(at.left(), at.top(), cells * advance_, lineHeight_);
    painter.fillRect(box, palette().base());
    painter.setPen(palette().text().color());
    painter.setFont(font());
    painter.drawText(QPointF(box.left(), box.top() + ascent_), preedit_);
    painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1),
                     palette().text().color());
}

void PopupEditor::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QFont badgeFont = font();
    badgeFont.setBold(true);
    badgeFont.setPixelSize(std::max(8, lineHeight_ * 2 / 3));
    const codemarks::Style marks{font(), badgeFont, modernCodes_};
    const QPalette& colours = palette();
    const TextPosition selectionStart = SelectionStart();
    const TextPosition selectionEnd = SelectionEnd();

    const int firstLine = verticalScrollBar()->value();
    const int scrolled = horizontalScrollBar()->value();
    // Only the columns in view are read: a line of any length costs what fits in the window.
    const int firstColumn = std::max(0, static_cast<int>((scrolled - Margin) / advance_));
    const int columnsInView = static_cast<int>(viewport()->width() / advance_) + 2;
    for (int line = firstLine; line < Text().LineCount(); ++line) {
        const int top = Margin + (line - firstLine) * lineHeight_;
        if (top >= viewport()->height())
            break;
        if (LineMarked && LineMarked(line))
            painter.fillRect(QRect(0, top, Margin - 1, lineHeight_), QColor(176, 0, 0));
        LinePaint paint{painter, line, top, firstColumn, firstColumn + columnsInView, 0, 0, marks};
        if (HasSelection() && selectionStart.line <= line && line <= selectionEnd.line) {
            paint.selectedFrom = selectionStart.line == line ? selectionStart.column : 0;
            // A selected line break shows as one selected cell after the line.
            paint.selectedTo = selectionEnd.line == line
                                   ? selectionEnd.column
                                   : static_cast<int>(Text().Line(line).size()) + 1;
        }
        if (Encoding() == TextEncoding::Utf8)
            PaintCharacters(paint);
        else
            PaintBytes(paint);
    }

    if (!preedit_.isEmpty())
        PaintPreedit(painter);
    if ((hasFocus() && caretShown_) || dropShown_) {
        const QRect caret = CellRect(dropShown_ ? dropAt_ : Caret());
        painter.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()),
                         colours.text().color());
    }
}

// A Windows-1252 line, one cell a byte, drawn in runs of text between the marks of bytes
// without a glyph and the edges of the selection.
void PopupEditor::PaintBytes(const LinePaint& paint) {
    QPainter& painter = paint.painter;
    const QPalette& colours = palette();
    const std::string_view bytes = Text().Line(paint.line);
    const int length = static_cast<int>(bytes.size());
    const int first = std::min(paint.firstCell, length);
    const int last = std::min(paint.lastCell, length);
    const auto cell = [&](int from, int to) {
        return QRectF(ColumnX(from), paint.top, (to - from) * advance_, lineHeight_);
    };
    // Only the selected cells in view: a selected line may be millions of cells wide.
    const int shownFrom = std::max(paint.selectedFrom, first);
    const int shownTo = std::min(paint.selectedTo, paint.lastCell);
    if (shownFrom < shownTo)
        painter.fillRect(cell(shownFrom, shownTo), colours.highlight());

    // The digits and commas of each colour code in view lie on a band of the code's colour.
    if (modernCodes_) {
        for (int column = std::max(0, first - codemarks::LongestCode); column < last; ++column) {
            const char c = bytes[static_cast<std::size_t>(column)];
            if (c != codes::Color && c != moderncodes::HexColor)
                continue;
            const int code = static_cast<int>(ModernCodeLength(
                bytes.substr(static_cast<std::size_t>(column), codemarks::LongestCode)));
            if (code >= 2)
                codemarks::PaintBand(painter, c, cell(column + 1, column + code));
        }
    }
    const auto penFor = [&](int column) {
        return column >= paint.selectedFrom && column < paint.selectedTo
                   ? colours.highlightedText().color()
                   : colours.text().color();
    };
    const auto drawRun = [&](int from, int to) {
        if (to <= from)
            return;
        painter.setPen(penFor(from));
        painter.setFont(font());
        painter.drawText(QPointF(ColumnX(from), paint.top + ascent_),
                         cp1252::ToQString(bytes.substr(static_cast<std::size_t>(from),
                                                        static_cast<std::size_t>(to - from))));
    };
    int runStart = first;
    for (int column = first; column < last; ++column) {
        if (column > runStart && (column == paint.selectedFrom || column == paint.selectedTo)) {
            drawRun(runStart, column);
            runStart = column;
        }
        const char32_t character =
            cp1252::ToChar(static_cast<unsigned char>(bytes[static_cast<std::size_t>(column)]))
                .unicode();
        if (codemarks::HasGlyph(character))
            continue;
        drawRun(runStart, column);
        runStart = column + 1;
        codemarks::Paint(painter, cell(column, column + 1), character, penFor(column), paint.marks);
    }
    drawRun(runStart, last);
}

// A UTF-8 line, place by place: each character with what joins it (marks, emoji joined by U+200D,
// the second letter of a flag) goes into its
// own cell, so that a face that lacks a glyph, or draws it wider, never shifts the grid.
void PopupEditor::PaintCharacters(const LinePaint& paint) {
    QPainter& painter = paint.painter;
    const QPalette& colours = palette();
    const std::string_view bytes = Text().Line(paint.line);
    const auto cells = [&](int from, int width) {
        return QRectF(ColumnX(from), paint.top, width * advance_, lineHeight_);
    };
    const auto selected = [&](std::size_t b) {
        return static_cast<int>(b) >= paint.selectedFrom && static_cast<int>(b) < paint.selectedTo;
    };
    int cell = 0;
    std::size_t b = 0;
    if (LineCells* counted = control_.CountedCells(paint.line)) {
        // The walk starts near the view, early enough to meet a colour code whose digits reach it.
        // It starts where a place starts, so that it lays out the places the view shows.
        const LineCells::Point near = counted->Before(bytes, paint.firstCell);
        const LineCells::Point start = counted->BeforeColumn(
            bytes, near.column - std::min<std::size_t>(near.column, codemarks::LongestCode));
        b = start.column;
        cell = start.cell;
    }
    // The digits of the colour code last passed, which lie on its band; they are ASCII, one
    // cell each.
    std::size_t bandStart = 0;
    std::size_t bandEnd = 0;
    char bandCode = 0;
    while (b < bytes.size() && cell < paint.lastCell) {
        const std::size_t start = b;
        const auto first = static_cast<char>(bytes[start]);
        if (modernCodes_ && (first == codes::Color || first == moderncodes::HexColor)) {
            bandCode = first;
            bandStart = start;
            bandEnd = start + ModernCodeLength(bytes.substr(start, codemarks::LongestCode));
        }
        const utf8::Decoded d = utf8::DecodeAt(bytes, b);
        const std::size_t marksFrom = b + static_cast<std::size_t>(d.length);
        const utf8::Place place = utf8::PlaceAt(bytes, b);
        b = place.end;
        const int width = std::max(1, place.cells);
        const int at = cell;
        cell += width;
        if (cell <= paint.firstCell)
            continue;
        const QRectF box = cells(at, width);
        if (selected(start))
            painter.fillRect(box, colours.highlight());
        if (bandStart < start && start < bandEnd)
            codemarks::PaintBand(painter, bandCode, box);
        const QColor pen =
            selected(start) ? colours.highlightedText().color() : colours.text().color();
        if (codemarks::Paint(painter, box, d.character, pen, paint.marks) ||
            DrawBlockElement(painter, box, d.character, pen))
            continue;
        // The character with what joins it; only cells in view are read.
        QString shown = QString::fromUcs4(&d.character, 1);
        for (std::size_t m = marksFrom; m < b;) {
            const utf8::Decoded mark = utf8::DecodeAt(bytes, m);
            shown += QString::fromUcs4(&mark.character, 1);
            m += static_cast<std::size_t>(mark.length);
        }
        painter.setPen(pen);
        painter.setFont(font());
        painter.drawText(QPointF(box.left(), paint.top + ascent_), shown);
    }
    // A selected line break shows as one selected cell after the line.
    if (b == bytes.size() && paint.selectedTo > static_cast<int>(bytes.size()) &&
        cell < paint.lastCell)
        painter.fillRect(cells(cell, 1), colours.highlight());
}
