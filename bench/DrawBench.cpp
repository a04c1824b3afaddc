// The canvas on art of 400 x 200 cells: one pencil cell with the re-encoding and rewriting of its
// line, a stroke of 100 cells, a line of 100 cells on one row, and a flood fill of all 80,000
// cells with the write-back of every line, each against a Show of the same document in the
// program; the cell again on a canvas a hundred times taller, whose cost must not grow with it.
// CPU time, repeated, medians.
#include "bench/BenchProgram.h"
#include "draw/Canvas.h"
#include "draw/CanvasOps.h"
#include "draw/Tools.h"
#include "model/Palette.h"

#include <QCoreApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int Columns = 400;
constexpr int Rows = 200;

// Art of blocks and shades, a colour change every eight cells (0), or one background (1).
std::string Art(int rows, bool uniform) {
    static const char* const glyphs[] = {"\xE2\x96\x88", "\xE2\x96\x80", "\xE2\x96\x84", " ",
                                         "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "/"};
    std::string text;
    for (int row = 0; row < rows; ++row) {
        if (uniform) {
            text += "\x03"
                    "0,2" +
                    std::string(Columns, ' ');
        } else {
            for (int column = 0; column < Columns; column += 8) {
                text += "\x03" + std::to_string((row + column / 8) % 16) + "," +
                        std::to_string((row * 3 + column / 8) % 16);
                for (int i = 0; i < 8; ++i)
                    text += glyphs[(row + column + i) % 8];
            }
        }
        if (row + 1 < rows)
            text += "\r\n";
    }
    return text;
}

struct Drawing {
    Drawing(int rows, bool uniform)
        : canvas(Prepared(control, Art(rows, uniform)), PreviewRules::Classic) {
        canvas.Width();
    }
    static EditControl& Prepared(EditControl& control, const std::string& text) {
        control.SetEncoding(TextEncoding::Utf8);
        control.SetAllText(text);
        return control;
    }
    EditControl control;
    Canvas canvas;
};

const CellColor Colours[] = {IndexedColor(4), IndexedColor(9)};

// Show of the document in the program, as the preview button gives it.
void DrawShow(benchmark::State& state) {
    BenchProgram bench;
    TForm1& form = bench.form;
    form.show();
    form.Document().SetEncoding(TextEncoding::Utf8);
    form.Document().SetText(Art(Rows, state.range(0) == 1));
    form.Document().SetKind(DocumentKind::Art);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Button4->click();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

// One cell in the middle, its colour changed each time; on 200 rows and on 20,000.
void DrawPencilCell(benchmark::State& state) {
    Drawing drawing(static_cast<int>(state.range(0)), false);
    const CanvasPoint at{drawing.canvas.Height() / 2, Columns / 2};
    std::size_t turn = 0;
    for (auto _ : state)
        drawing.canvas.Put(at, Pencil(U'\u2588', Colours[++turn % 2], Colours[0]));
    state.SetItemsProcessed(state.iterations());
}

// A diagonal stroke of 100 cells over 100 rows, one undo step.
void DrawStroke100(benchmark::State& state) {
    Drawing drawing(Rows, false);
    std::size_t turn = 0;
    for (auto _ : state) {
        const Paint paint = Pencil(U'\u2588', Colours[++turn % 2], Colours[0]);
        drawing.canvas.BeginStroke();
        for (int i = 0; i < 100; ++i)
            drawing.canvas.Put({50 + i, 100 + i}, paint);
        drawing.canvas.EndStroke();
    }
    state.SetItemsProcessed(state.iterations());
}

// A line of 100 cells along the middle row with the line tool, one undo step: one write of the
// row, as one pencil cell costs.
void DrawLine100(benchmark::State& state) {
    Drawing drawing(Rows, false);
    std::size_t turn = 0;
    for (auto _ : state) {
        const Canvas::Step step(drawing.canvas);
        DrawLine(drawing.canvas, {Rows / 2, 100}, {Rows / 2, 199},
                 Pencil(U'\u2588', Colours[++turn % 2], Colours[0]));
    }
    state.SetItemsProcessed(state.iterations());
}

// Every one of the 80,000 cells, filled from the middle, the colour changed each time.
void DrawFlood80000(benchmark::State& state) {
    Drawing drawing(Rows, true);
    std::size_t turn = 0;
    for (auto _ : state)
        FloodFill(drawing.canvas, {Rows / 2, Columns / 2}, Brush(Colours[++turn % 2]));
    state.SetItemsProcessed(state.iterations());
}

// A fill of the first four columns of every line of a document of plain lines: the cost grows
// with the rows, no faster.
void DrawFillTall(benchmark::State& state) {
    EditControl control;
    control.SetEncoding(TextEncoding::Utf8);
    std::string text;
    for (int row = 0; row < state.range(0); ++row)
        text += "abcdefgh\r\n";
    control.SetAllText(text);
    Canvas canvas(control, PreviewRules::Classic);
    std::size_t turn = 0;
    for (auto _ : state) {
        const CellColor colour = Colours[++turn % 2];
        FillRect(canvas, {0, 0, canvas.Height(), 4}, Pencil('x', colour, colour));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A brush over places of more than one cell or column: a flood fill of 200 rows of 400 letters
// with a mark each (0), a line along one row of wide characters, as long as the argument.
void DrawBrushWide(benchmark::State& state) {
    EditControl control;
    control.SetEncoding(TextEncoding::Utf8);
    const bool marks = state.range(0) == 0;
    const int columns = marks ? Columns : static_cast<int>(state.range(0));
    std::string text;
    for (int row = 0; row < (marks ? Rows : 1); ++row) {
        for (int column = 0; column < columns; column += marks ? 1 : 2)
            text += marks ? "e\xCC\x81" : "\xE5\xAD\x97";
        text += "\r\n";
    }
    control.SetAllText(text);
    Canvas canvas(control, PreviewRules::Classic);
    std::size_t turn = 0;
    for (auto _ : state) {
        const Paint paint = Brush(Colours[++turn % 2]);
        if (marks)
            FloodFill(canvas, {0, 0}, paint);
        else
            DrawLine(canvas, {0, 0}, {0, columns - 1}, paint);
    }
    state.SetItemsProcessed(state.iterations() * (marks ? Rows * Columns : columns));
}

// The first column deleted from rectangular art of as many lines as the argument: each line
// shortens, the longest with it.
void DrawDeleteColumn(benchmark::State& state) {
    EditControl control;
    control.SetEncoding(TextEncoding::Utf8);
    std::string text;
    for (int row = 0; row < state.range(0); ++row)
        text += std::string(Columns, 'a') + "\r\n";
    Canvas canvas(control, PreviewRules::Classic);
    for (auto _ : state) {
        state.PauseTiming();
        control.SetAllText(text);
        state.ResumeTiming();
        DeleteColumns(canvas, 0, 1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(DrawShow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawPencilCell)
    ->Arg(Rows)
    ->Arg(100 * Rows)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawStroke100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawLine100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawFlood80000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(DrawFillTall)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawBrushWide)
    ->Arg(0)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawDeleteColumn)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
