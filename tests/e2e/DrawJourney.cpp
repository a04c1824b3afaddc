#include "tests/e2e/Journey.h"

#include <QFile>
#include <QImage>
#include <QSettings>
#include <QThread>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor Black(0, 0, 0);

// The Draw view beside the preview: its palette and canvas are found on the screen by their
// colours, and everything else is done with the keys a user without a mouse has.
class DrawJourney : public Journey {
protected:
    // Where the draw panel stands: the lower pane, below the editor.
    QRect Panel() const { return QRect(At(8, 184), At(540, 368)); }
    QImage Shot() { return harness.Screenshot(); }
    // A pixel of the colour in the region, the lowest first; a null point when there is none.
    static QPoint Find(const QImage& shot, const QRect& region, const QColor& colour) {
        for (int y = region.bottom(); y >= region.top(); --y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (shot.pixelColor(x, y) == colour)
                    return {x, y};
        return {};
    }
    // The smallest rectangle that holds every pixel of the colour in the region.
    static QRect Extent(const QImage& shot, const QRect& region, const QColor& colour) {
        QRect extent;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (shot.pixelColor(x, y) == colour)
                    extent |= QRect(x, y, 1, 1);
        return extent;
    }
    // The palette is the panel's left column, its swatches below the toolbar and the chosen
    // pair: the lowest pixel of the colour there, above the style buttons, is a swatch's.
    void PickText(const QColor& colour) {
        const QRect palette(Panel().left(), Panel().top(), 100, 80);
        const QPoint swatch = Find(Shot(), palette, colour);
        ASSERT_FALSE(swatch.isNull()) << "no swatch of " << colour.name().toStdString();
        harness.ClickAt(swatch - QPoint(0, 3));
    }
    QRect Canvas() const { return QRect(Panel().left() + 100, Panel().top(), 430, 110); }
    // The middle of a cell's upper (or lower) half, on a canvas whose cell (0, 0) has its top left
    // at `origin`.
    QColor PixelOf(QPoint origin, QSize cell, int row, int column, bool lowerHalf) {
        return Shot().pixelColor(
            origin + QPoint(column * cell.width() + cell.width() / 2,
                            row * cell.height() + (lowerHalf ? 3 : 1) * cell.height() / 4));
    }
    void Keys(const QString& key, int times) {
        for (int i = 0; i < times; ++i)
            harness.Key(key);
    }
    bool WaitForColour(const QColor& colour) {
        return XvfbHarness::WaitFor([&] { return !Find(Shot(), Canvas(), colour).isNull(); },
                                    std::chrono::seconds(5));
    }
    // Eight empty lines in the Draw view, and the place and size of its cells on the screen,
    // found from the first cell painted red with the brush. The cell cursor goes back there.
    void StartDrawing() {
        FocusEditor();
        Keys(QStringLiteral("Return"), 7);
        harness.Key(QStringLiteral("F7"));
        ASSERT_TRUE(XvfbHarness::WaitFor([&] { return !Find(Shot(), Panel(), Red).isNull(); },
                                         std::chrono::seconds(5)))
            << "the Draw view's palette did not show";
        PickText(Red);
        harness.Key(QStringLiteral("b"));
        harness.Key(QStringLiteral("space"));
        // The cell cursor's outline away from the cell, so that all of it shows.
        Keys(QStringLiteral("Down"), 2);
        Keys(QStringLiteral("Right"), 2);
        ASSERT_TRUE(WaitForColour(Red));
        const QRect first = Extent(Shot(), Canvas(), Red);
        harness.Key(QStringLiteral("ctrl+Home"));
        cellSize = first.size();
        canvasOrigin = first.topLeft();
    }
    QPoint CentreOf(int row, int column) const {
        return canvasOrigin + QPoint(column * cellSize.width() + cellSize.width() / 2,
                                     row * cellSize.height() + cellSize.height() / 2);
    }
    // A pixel near the cell's corner, where no glyph is drawn: its background.
    QColor BackgroundAt(const QImage& shot, int row, int column) const {
        return shot.pixelColor(canvasOrigin +
                               QPoint(column * cellSize.width() + 1, row * cellSize.height() + 1));
    }
    // The left button held from the first point to the last, through the others.
    void DragThrough(const std::vector<QPoint>& points) {
        QStringList hand = {QStringLiteral("mousemove"), QString::number(points.front().x()),
                            QString::number(points.front().y()), QStringLiteral("mousedown"),
                            QStringLiteral("1")};
        for (const QPoint& point : points)
            hand << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
                 << QString::number(point.x()) << QString::number(point.y());
        hand << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
             << QStringLiteral("1");
        ASSERT_TRUE(harness.Xdotool(hand));
    }

    QSize cellSize;
    QPoint canvasOrigin;
};

} // namespace

// Draw a filled rectangle, a half-block line, flood-fill the background, type a word, select a
// part and flip it, undo and redo, save as .txt and open it again: the same cells.
TEST_F(DrawJourney, DrawsSavesAndOpensTheSameCells) {
    FocusEditor();
    // Eight empty lines to draw on.
    Keys(QStringLiteral("Return"), 7);
    harness.Key(QStringLiteral("F7"));
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return !Find(Shot(), Panel(), Red).isNull(); },
                                     std::chrono::seconds(5)))
        << "the Draw view's palette did not show";
    // Small cells, so that the eight rows fit the pane of the smallest window.
    Keys(QStringLiteral("ctrl+minus"), 3);

    // A filled red rectangle of 4 x 3 cells from (1, 1), spanned with Shift and the arrows.
    PickText(Red);
    harness.Key(QStringLiteral("r"));
    harness.Key(QStringLiteral("Right"));
    harness.Key(QStringLiteral("Down"));
    Keys(QStringLiteral("shift+Right"), 3);
    Keys(QStringLiteral("shift+Down"), 2);
    harness.Key(QStringLiteral("space"));
    ASSERT_TRUE(WaitForColour(Red));
    const QRect rectangle = Extent(Shot(), Canvas(), Red);
    const QSize cell(rectangle.width() / 4, rectangle.height() / 3);
    ASSERT_GT(cell.width(), 3);
    EXPECT_EQ(rectangle.width(), cell.width() * 4);
    EXPECT_EQ(rectangle.height(), cell.height() * 3);
    const QPoint origin = rectangle.topLeft() - QPoint(cell.width(), cell.height());
    const auto pixelOf = [&](int row, int column, bool lowerHalf = false) {
        return PixelOf(origin, cell, row, column, lowerHalf);
    };

    // A blue line of upper half-blocks along row 5.
    PickText(Blue);
    harness.Key(QStringLiteral("h"));
    harness.Key(QStringLiteral("l"));
    harness.Key(QStringLiteral("Escape"));
    // In half-blocks Down steps half a cell: four of them, two rows.
    Keys(QStringLiteral("Down"), 4);
    Keys(QStringLiteral("Left"), 4);
    Keys(QStringLiteral("shift+Right"), 7);
    harness.Key(QStringLiteral("space"));
    // A new document is Windows-1252, which has no half-blocks: the hint's button switches it
    // to UTF-8, and the line is drawn again.
    harness.Key(QStringLiteral("alt+u"));
    Keys(QStringLiteral("shift+Left"), 7);
    harness.Key(QStringLiteral("space"));
    harness.Key(QStringLiteral("h"));
    ASSERT_TRUE(WaitForColour(Blue));
    EXPECT_EQ(pixelOf(5, 3), Blue);
    EXPECT_EQ(pixelOf(5, 3, true), QColor(Qt::white));

    // The white background flood-filled in yellow.
    PickText(Yellow);
    harness.Key(QStringLiteral("f"));
    harness.Key(QStringLiteral("Up"));
    harness.Key(QStringLiteral("space"));
    ASSERT_TRUE(WaitForColour(Yellow));
    EXPECT_EQ(pixelOf(0, 0), Yellow);
    EXPECT_EQ(pixelOf(2, 2), Red);

    // "hi" typed with the text tool in row 6 from column 1; typing starts at the cell cursor,
    // and Esc ends it.
    PickText(Black);
    harness.Key(QStringLiteral("t"));
    harness.Key(QStringLiteral("ctrl+Home"));
    Keys(QStringLiteral("Down"), 6);
    harness.Key(QStringLiteral("Right"));
    harness.Type(QStringLiteral("hi"));
    harness.Key(QStringLiteral("Escape"));

    // Rows 5 and 6, columns 0 to 7, selected and flipped left to right: the word moves right.
    harness.Key(QStringLiteral("s"));
    Keys(QStringLiteral("Left"), 3);
    harness.Key(QStringLiteral("Up"));
    Keys(QStringLiteral("shift+Right"), 7);
    harness.Key(QStringLiteral("shift+Down"));
    const QImage beforeFlip = Shot();
    harness.Key(QStringLiteral("x"));
    ASSERT_TRUE(
        XvfbHarness::WaitFor([&] { return Shot() != beforeFlip; }, std::chrono::seconds(5)));
    EXPECT_EQ(pixelOf(6, 2), Yellow);
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("draw-view.png"));
    // Without the selection and the cell cursor, the canvas is the cells alone.
    harness.Key(QStringLiteral("Escape"));
    FocusEditor();
    QImage flipped;
    ASSERT_TRUE(XvfbHarness::WaitFor(
        [&] {
            const QImage before = Shot().copy(Canvas());
            QThread::msleep(200);
            flipped = Shot().copy(Canvas());
            return flipped == before;
        },
        std::chrono::seconds(5)));

    // Undo in the editor takes the flip back, Redo brings it again.
    harness.Key(QStringLiteral("ctrl+z"));
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return Shot().copy(Canvas()) != flipped; },
                                     std::chrono::seconds(5)));
    harness.Key(QStringLiteral("ctrl+shift+z"));
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return Shot().copy(Canvas()) == flipped; },
                                     std::chrono::seconds(5)));

    // Saved as .txt and opened again, the canvas shows the same cells.
    const QString path = InWorkDir(QStringLiteral("drawn.txt"));
    ASSERT_TRUE(AnswerSaveAs(path));
    // ".txt" is plain text by choice: the file-type chooser asks, and raw text is picked.
    const QString chooser = harness.WaitForWindow(QStringLiteral("File_type selection"));
    ASSERT_FALSE(chooser.isEmpty());
    const QRect place = harness.WindowGeometry(chooser);
    harness.ClickAt(place.topLeft() + QPoint(46, 81));
    harness.ClickAt(place.topLeft() + QPoint(53, 156));
    const std::string saved = WaitForFile(path);
    EXPECT_NE(saved.find("\x03"), std::string::npos);
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("draw-text.png"));
    ASSERT_TRUE(AnswerFileDialog("Open", path));
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return Shot().copy(Canvas()) == flipped; },
                                     std::chrono::seconds(5)))
        << "the reopened file shows other cells";
}

namespace {

// Light grey on black by default under the Modern rules, as most clients show a channel today.
class ModernDrawJourney : public DrawJourney {
protected:
    void SetUp() override {
        QSettings preferences(harness.WorkDir() + QStringLiteral("/config/Tintrow/Tintrow.conf"),
                              QSettings::IniFormat);
        preferences.setValue(QStringLiteral("preview/rules"), QStringLiteral("modern"));
        preferences.setValue(QStringLiteral("preview/defaultColours"),
                             QStringLiteral("#c0c0c0,#000000"));
        preferences.sync();
        DrawJourney::SetUp();
    }
    // The hundred colours stand in rows below the chosen pair: the first swatch of the colour,
    // row by row, clicked inside its corner.
    void PickFirst(const QColor& colour) {
        const QImage shot = Shot();
        const QRect swatches(Panel().left(), Panel().top() + 30, 120, 150);
        for (int y = swatches.top(); y <= swatches.bottom(); ++y) {
            for (int x = swatches.left(); x <= swatches.right(); ++x) {
                if (shot.pixelColor(x, y) == colour) {
                    harness.ClickAt(QPoint(x + 3, y + 3));
                    return;
                }
            }
        }
        FAIL() << "no swatch of " << colour.name().toStdString();
    }
};

} // namespace

// Half blocks painted on the default background keep it in either half, and a flood fill takes a
// region of letters hidden in the colour of their background whole.
TEST_F(ModernDrawJourney, HalfBlocksOnTheDefaultBackgroundAndAFillOfHiddenLetters) {
    const QString path = InWorkDir(QStringLiteral("hidden.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\r\n\x03"
               "4,4abcdefgh\r\n\x03"
               "4,4ijklmnop\r\n\xE2\x96\x88");
    file.close();
    ASSERT_TRUE(AnswerFileDialog("Open", path));
    ASSERT_FALSE(harness.WaitForWindow(QStringLiteral("hidden.txt - Tintrow v.1.02")).isEmpty());
    FocusEditor();
    harness.Key(QStringLiteral("F7"));
    ASSERT_TRUE(WaitForColour(Red)) << "the hidden letters' region did not show";
    // The region is 8 x 2 cells of red from row 1.
    const QRect region = Extent(Shot(), Canvas(), Red);
    const QSize cell(region.width() / 8, region.height() / 2);
    ASSERT_GT(cell.width(), 3);
    const QPoint origin = region.topLeft() - QPoint(0, cell.height());
    const auto pixelOf = [&](int row, int column, bool lowerHalf = false) {
        return PixelOf(origin, cell, row, column, lowerHalf);
    };

    // The upper half of cell (0, 0) and the lower half of (0, 1) in red, with the pencil.
    PickFirst(Red);
    harness.Key(QStringLiteral("h"));
    harness.Key(QStringLiteral("ctrl+Home"));
    harness.Key(QStringLiteral("space"));
    harness.Key(QStringLiteral("Right"));
    harness.Key(QStringLiteral("Down"));
    harness.Key(QStringLiteral("space"));
    ASSERT_TRUE(
        XvfbHarness::WaitFor([&] { return pixelOf(0, 1, true) == Red; }, std::chrono::seconds(5)));
    EXPECT_EQ(pixelOf(0, 0), Red);
    EXPECT_EQ(pixelOf(0, 0, true), Black) << "the default background under an upper half";
    EXPECT_EQ(pixelOf(0, 1), Black) << "the default background over a lower half";

    // The hidden letters filled in yellow from their first cell: every one of them.
    harness.Key(QStringLiteral("h"));
    PickFirst(Yellow);
    harness.Key(QStringLiteral("f"));
    harness.Key(QStringLiteral("ctrl+Home"));
    harness.Key(QStringLiteral("Down"));
    harness.Key(QStringLiteral("space"));
    ASSERT_TRUE(WaitForColour(Yellow));
    // Only the half blocks of row 0 are red now.
    ASSERT_TRUE(XvfbHarness::WaitFor(
        [&] { return Extent(Shot(), Canvas(), Red).bottom() < origin.y() + cell.height(); },
        std::chrono::seconds(5)))
        << "red cells of the region were left";
    for (int row = 1; row <= 2; ++row) {
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(pixelOf(row, column), Yellow) << row << "," << column;
    }
    EXPECT_EQ(pixelOf(0, 0), Red);
    harness.SaveScreenshot(harness.Screenshot().copy(frame),
                           QStringLiteral("draw-half-blocks-and-fill.png"));
}

// A brush stroke dragged up off the canvas, along above it and down again paints its way to the
// top edge and back from it, and nothing along the top row in between.
TEST_F(DrawJourney, AStrokeDraggedOffTheCanvasAndBackStopsAtTheEdge) {
    StartDrawing();
    const int above = canvasOrigin.y() - cellSize.height();
    DragThrough({CentreOf(2, 3),
                 {CentreOf(0, 3).x(), above},
                 {CentreOf(0, 10).x(), above},
                 CentreOf(2, 10)});
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return BackgroundAt(Shot(), 2, 10) == Red; },
                                     std::chrono::seconds(5)));
    const QImage shot = Shot();
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("draw-stroke-off-the-edge.png"));
    for (const int column : {3, 10})
        for (int row = 0; row <= 2; ++row)
            EXPECT_EQ(BackgroundAt(shot, row, column), Red) << row << "," << column;
    for (int column = 4; column <= 9; ++column)
        EXPECT_EQ(BackgroundAt(shot, 0, column), QColor(Qt::white)) << column;
}

// A figure with a hole, copied and pasted over a red drawing with Shift+T on: the drawing shows
// through the hole, and the figure's letters cover what is under them.
TEST_F(DrawJourney, ATransparentPasteKeepsTheDrawingUnderItsEmptyCells) {
    StartDrawing();
    // A red block of 5 x 3 cells from the first cell.
    harness.Key(QStringLiteral("r"));
    Keys(QStringLiteral("shift+Right"), 4);
    Keys(QStringLiteral("shift+Down"), 2);
    harness.Key(QStringLiteral("space"));
    // "o o" typed on white in row 5; the space between is empty.
    harness.Key(QStringLiteral("t"));
    harness.Key(QStringLiteral("ctrl+Home"));
    Keys(QStringLiteral("Down"), 5);
    harness.Type(QStringLiteral("o o"));
    harness.Key(QStringLiteral("Escape"));
    // Selected and copied, then pasted at (1, 1) with Shift+T on.
    harness.Key(QStringLiteral("s"));
    harness.Key(QStringLiteral("ctrl+Home"));
    Keys(QStringLiteral("Down"), 5);
    Keys(QStringLiteral("shift+Right"), 2);
    harness.Key(QStringLiteral("ctrl+c"));
    harness.Key(QStringLiteral("Escape"));
    harness.Key(QStringLiteral("ctrl+Home"));
    harness.Key(QStringLiteral("Down"));
    harness.Key(QStringLiteral("Right"));
    harness.Key(QStringLiteral("shift+t"));
    harness.Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(XvfbHarness::WaitFor(
        [&] { return BackgroundAt(Shot(), 1, 1) == QColor(Qt::white); }, std::chrono::seconds(5)))
        << "nothing was pasted";
    const QImage shot = Shot();
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("draw-transparent-paste.png"));
    EXPECT_EQ(BackgroundAt(shot, 1, 2), Red) << "the drawing shows through the hole";
    EXPECT_EQ(BackgroundAt(shot, 1, 3), QColor(Qt::white)) << "a letter covers";
    EXPECT_EQ(BackgroundAt(shot, 1, 4), Red) << "beside the paste";
}
