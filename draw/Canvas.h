#pragma once

#include "cells/Cell.h"
#include "cells/CellDecoder.h"
#include "cells/CellEncoder.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"
#include "draw/CanvasRow.h"
#include "draw/Paint.h"
#include "model/EditControl.h"
#include "model/JournalReader.h"
#include "model/TextEncoding.h"
#include "model/WorkProgress.h"
#include "preview/PreviewRules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// What one column of the canvas shows.
struct ColumnCell {
    // The look, and the first character of the column.
    Cell look;
    // Every character of the column: the first and the marks that join it.
    std::u32string characters;
    // 1 for a column of its own, 2 for the left half of a wide character, 0 for its right half.
    std::uint8_t span = 1;
    // False for a broken byte: shown, but no edit takes it.
    bool editable = true;
    // Past the end of the line's text, where the canvas shows blank cells.
    bool pastLine = false;
};

// The document's cells in a grid of rows and columns: one row per line of the editor, no
// prefix, no wrapping. The editor's text stays the one truth: the canvas reads lines as it needs
// them, follows every change made to the text elsewhere (typing, undo, opening a file), and
// writes each change of its own back as the shortest text of the rows it touched, leaving every
// other line's bytes alone. Changes go through the EditControl, so the editor and everything
// that follows it see them at once and Undo and Redo take them back.
class Canvas {
public:
    Canvas(EditControl& control, PreviewRules rules);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    PreviewRules Rules() const { return rules_; }
    void SetRules(PreviewRules rules);
    TextEncoding Encoding() const { return control_.Encoding(); }
    CanvasPalette Palette() const { return CanvasPalette::For(rules_); }

    int Height() const { return control_.Text().LineCount(); }
    // Moves on with every change of the text, from here or elsewhere.
    std::uint64_t Revision() const { return control_.Text().Revision(); }
    // The longest row, or more where the user asked for more.
    int Width() const;
    // The width the user asks for; the text does not change. It goes with the step of the text's
    // history made last (a resize's own, when it changed the text): undone with it, back on redo.
    void SetWidth(int columns);

    // Bytes of text the canvas has yet to read to follow it: every line when it has not read
    // them under the current rules and encoding, else the lines changed since it last looked.
    // None while it writes a change of its own, which it need not read.
    std::size_t Unread() const;
    // Reads them now, telling how far it is by bytes: a long document may be read on a thread
    // of its own while nothing else uses the canvas. A stop leaves the reading for later.
    void Read(WorkProgress& progress) const;

    ColumnCell At(CanvasPoint at) const;
    // What the eraser leaves: a space in the colours a line starts in.
    Cell Blank() const { return blank_; }

    // The cells of the character that covers a column, without a copy: valid until the canvas
    // changes or reads other rows. Past the line, the blank.
    struct ColumnCells {
        std::span<const Cell> cells;
        // The character's first column and the columns it takes.
        int column;
        int span;
        bool editable;
    };
    ColumnCells Look(CanvasPoint at) const;

    // Everything from Begin to End is one undo step. The text follows each change at once. A
    // stroke that continues goes on in the undo step before it, as typed characters do.
    void BeginStroke(bool continues = false);
    void EndStroke();
    bool InStroke() const { return inStroke_; }

    // Paints the cell at a point inside the canvas's rows, or refuses to.
    Refusal Put(CanvasPoint at, const Paint& paint);
    // Paints columns left to right of a row, as Put paints each, in one change.
    Refusal PutRun(int row, int left, int right, const Paint& paint);
    // Whether a paint goes into a cell that is a place of its own (one cell in one column, no
    // flag letter) where it stands: such a cell stays one, and the rest of its row stays as it
    // was. Long runs of them are painted without laying their rows out again.
    bool PaintsInPlace(const Paint& paint) const;
    // The cells of the character that covers a column, its marks and bytes as they are: a blank
    // past the line.
    std::vector<Cell> CellsAt(CanvasPoint at) const;
    // Puts such cells back, as a block moves them, taking `span` columns; refused as Put refuses,
    // and for a broken byte, which stays where it is.
    Refusal PutCells(CanvasPoint at, std::span<const Cell> cells, int span);

    // A stroke for as long as it lives, unless one is in progress: one undo step, or part of
    // the one before it when it continues.
    class Step {
    public:
        explicit Step(Canvas& canvas, bool continues = false);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Canvas& canvas_;
        bool began_;
    };

    // Changes made while one lives are one undo step, written back together when the last one
    // ends: each touched row once (a change of many rows in parts of many rows each).
    class Batch {
    public:
        explicit Batch(Canvas& canvas);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Canvas& canvas_;
        Step step_;
    };

    // Rewrites lines of the text as one change of the canvas: the canvas reads them again.
    void Rewrite(std::span<const EditControl::TextEdit> edits);
    // Changes every row's cells, one undo step; the rows whose columns changed are written back.
    void ChangeRows(const std::function<void(CanvasRow&)>& change);
    // The line of a row as the text holds it.
    const std::string& RowText(int row) const { return control_.Text().Line(row); }
    // The cells of a row as the encoder takes them.
    std::span<const Cell> RowCells(int row) const { return Row(row).Cells(); }
    // A row inside the canvas's rows, laid out in columns: valid until the canvas changes or
    // reads other rows.
    const CanvasRow& Row(int row) const;

private:
    ColumnCells LookIn(const CanvasRow& row, int column) const;
    // Changes the cell at a point: `change` is given what stands there and fills in the cells
    // to put, their column and span, or refuses.
    template <typename Change> Refusal ChangeAt(CanvasPoint at, Change&& change);
    template <typename Change> Refusal ChangeIn(CanvasRow& row, CanvasPoint at, Change&& change);
    // The cells a paint makes of what stands at a column.
    Refusal Painted(const Paint& paint, const ColumnCells& old, std::vector<Cell>& cells,
                    int& column, int& span) const;

    struct CachedRow {
        CanvasRow row;
        std::uint64_t used = 0;
    };

    // Takes in what changed in the text since it was last read.
    void Follow(WorkProgress* progress = nullptr) const;
    void ReadAll(WorkProgress* progress) const;
    void TakeEdit(const EditorText::LineEdit& edit) const;
    int MeasureRow(int row) const;
    void RemeasureLongest() const;
    CanvasRow& RowAt(int row) const;
    void ForgetRows() const;
    void ForgetLeastUsed() const;
    // A row changed, to be written back.
    void Touched(int row);
    void Flush();
    void FlushIfMany();
    bool JoinsStroke() const;

    EditControl& control_;
    PreviewRules rules_;
    // The widths the user asked for, each with the step of the history it goes with: the one
    // of the latest step done holds.
    struct WidthMark {
        std::uint64_t step;
        int columns;
    };
    std::vector<WidthMark> widths_;
    int UserWidth() const;

    // What the canvas read of the text, as of a revision of it. Reading is lazy, so these change
    // in const functions too.
    mutable TextEncoding encoding_;
    mutable JournalReader reader_;
    mutable std::vector<int> columns_;
    mutable int longest_ = 0;
    mutable std::unordered_map<int, CachedRow> rows_;
    mutable std::uint64_t uses_ = 0;
    // The row read last: strokes and fills stay on one row for many cells.
    mutable int lastIndex_ = -1;
    mutable CachedRow* last_ = nullptr;
    mutable CellDecoder decoder_;
    mutable std::vector<Cell> scratchCells_;
    mutable std::string scratchText_;

    CellEncoder encoder_;
    Cell blank_;
    std::vector<Cell> placeCells_;
    std::vector<int> dirty_;
    int batches_ = 0;
    bool inStroke_ = false;
    bool continues_ = false;
    bool writing_ = false;
    std::uint64_t strokeStart_ = 0;
};
