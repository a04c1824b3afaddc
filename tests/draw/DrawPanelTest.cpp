#include "draw/DrawPanel.h"
#include "draw/DrawPalette.h"
#include "draw/DrawView.h"
#include "draw/HalfBlock.h"
#include "model/EditControl.h"
#include "model/ModernPalette.h"
#include "platform/ColorRef.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

const CellColor Red = IndexedColor(4);
const CellColor Blue = IndexedColor(2);
const QColor RedShown = ToQColor(MircPalette[4]);

struct DrawPanelTest : ::testing::Test {
    explicit DrawPanelTest(std::string_view text = "\x03"
                                                   "4,4xx\x03 ab\r\n"
                                                   "cd") {
        control.SetAllText(text);
        panel.resize(500, 300);
        panel.show();
        // As the window has a panel that comes into view read the document.
        panel.FollowDocument();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.View->setFocus();
    }
    DrawView& View() { return *panel.View; }
    QPoint Centre(int row, int column) { return View().CellRect({row, column}).center(); }
    // A pixel near the cell's corner, where no glyph is drawn: its background.
    QColor BackgroundAt(int row, int column) {
        const QImage image = View().viewport()->grab().toImage();
        return image.pixelColor(View().CellRect({row, column}).topLeft() + QPoint(1, 1));
    }
    // Presses the left button on one cell, moves to another and lets go there; `shift` moves
    // both places within their cells.
    void Drag(CanvasPoint from, CanvasPoint to, QPoint shift = {}) {
        QWidget* surface = View().viewport();
        QTest::mousePress(surface, Qt::LeftButton, {}, Centre(from.row, from.column) + shift);
        QTest::mouseMove(surface, Centre(to.row, to.column) + shift);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, Centre(to.row, to.column) + shift);
    }
    void Stroke(int row, int from, int to, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* surface = View().viewport();
        QTest::mousePress(surface, button, {}, Centre(row, from));
        for (int column = from + 1; column <= to; ++column)
            QTest::mouseMove(surface, Centre(row, column));
        QTest::mouseRelease(surface, button, {}, Centre(row, to));
    }
    Cell CellAt(int row, int column) { return panel.CanvasModel().At({row, column}).look; }
    std::string Line(int index) const { return control.Text().Line(index); }

    Document document;
    EditControl& control = document.Edit();
    DrawPanel panel{document};
};

} // namespace

// The canvas shows the cells the codes give, blank cells past a line's end in the colours a
// line starts in, and under the Modern rules the user's default colours.
TEST_F(DrawPanelTest, ShowsTheDocumentsCells) {
    EXPECT_EQ(BackgroundAt(0, 0), RedShown);
    EXPECT_EQ(BackgroundAt(0, 2), QColor(Qt::white));
    EXPECT_EQ(BackgroundAt(1, 4), QColor(Qt::white));
    EXPECT_EQ(View().CellAt(Centre(1, 1)), (CanvasPoint{1, 1}));

    panel.SetRules(PreviewRules::Modern);
    panel.SetDefaultColours(WhiteOnBlack);
    EXPECT_EQ(BackgroundAt(0, 3), QColor(Qt::black));
    EXPECT_EQ(BackgroundAt(0, 0), RedShown);
}

// A stroke draws the pencil's character along the cells the mouse crossed, in the text colour
// with the left button and in the background colour with the right; the text follows at once
// and one Undo takes the whole stroke back.
TEST_F(DrawPanelTest, APencilStrokeIsOneUndoStep) {
    const std::string before = Line(0);
    panel.Palette->SetForegroundIndex(2);
    panel.Palette->SetBackgroundIndex(4);
    panel.SetCharacter(U'*');
    Stroke(1, 0, 3);
    for (int column = 0; column <= 3; ++column) {
        EXPECT_EQ(CellAt(1, column).character, U'*') << column;
        EXPECT_EQ(CellAt(1, column).fore, Blue) << column;
        EXPECT_EQ(CellAt(1, column).back, Red) << column;
    }
    EXPECT_EQ(Line(0), before);
    EXPECT_NE(Line(1), "cd");
    control.Undo();
    EXPECT_EQ(Line(1), "cd");
    control.Redo();
    EXPECT_EQ(CellAt(1, 3).character, U'*');

    Stroke(0, 4, 4, Qt::RightButton);
    EXPECT_EQ(CellAt(0, 4).fore, Red);
    EXPECT_EQ(CellAt(0, 4).back, Blue);
}

// Each press, move and release is one change of the document that its views hear of once: a line
// of cells used to reach them cell by cell.
TEST_F(DrawPanelTest, EachMouseActionIsOneNotice) {
    int notices = 0;
    const Document::Listening counting = document.Listen([&](Document::Changes changes) {
        if ((changes & Document::TextChanged) != 0)
            ++notices;
    });
    panel.SelectTool(Tool::Line);
    const std::string before = Line(0);
    Drag({0, 0}, {0, 4});
    EXPECT_EQ(notices, 1);
    EXPECT_NE(Line(0), before);
    panel.SelectTool(Tool::Pencil);
    notices = 0;
    Stroke(1, 0, 3);
    EXPECT_EQ(notices, 4);
}

// A click on the grey right of the canvas's width draws nothing: it used to land on the nearest
// edge cell.
TEST_F(DrawPanelTest, ClicksBeyondTheCanvasDrawNothing) {
    View().SetZoom(6);
    const QPoint right = Centre(0, panel.CanvasModel().Width() + 1);
    ASSERT_LT(right.x(), View().viewport()->width());
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, right);
    EXPECT_EQ(control.Text().LineCount(), 2);
    EXPECT_EQ(Line(0), "\x03"
                       "4,4xx\x03 ab");
    EXPECT_FALSE(control.Text().CanUndo());
}

// Below a short document the view offers rows to its bottom edge: a new empty document draws
// at once, a stroke there adds the lines it needs in its own undo step, and the eraser there
// adds nothing.
TEST_F(DrawPanelTest, DrawsBelowTheLastLine) {
    control.SetAllText("");
    QTest::keyClick(&View(), Qt::Key_E);
    Stroke(5, 0, 2);
    EXPECT_EQ(control.Text().LineCount(), 1);
    EXPECT_FALSE(control.Text().CanUndo());

    const struct {
        Qt::Key tool;
        int row;
    } cases[] = {{Qt::Key_P, 3}, {Qt::Key_L, 4}, {Qt::Key_F, 2}};
    for (const auto& c : cases) {
        QTest::keyClick(&View(), c.tool);
        Stroke(c.row, 1, 2);
        ASSERT_EQ(control.Text().LineCount(), c.row + 1) << c.row;
        EXPECT_NE(Line(c.row), "") << c.row;
        control.Undo();
        EXPECT_EQ(control.Text().Text(), "") << "one undo step: " << c.row;
    }
}

// The style buttons follow the rules, and the pencil writes the styles that are on.
TEST_F(DrawPanelTest, StylesFollowTheRules) {
    const auto shown = [&] {
        QStringList names;
        for (QAction* action : panel.Styles)
            if (action->isVisible())
                names << action->text();
        return names.join(QString());
    };
    EXPECT_EQ(shown(), QStringLiteral("BU"));
    panel.SetRules(PreviewRules::Modern);
    EXPECT_EQ(shown(), QStringLiteral("BUISR"));
    panel.Styles[2]->setChecked(true);
    panel.Styles[0]->setChecked(true);
    Stroke(1, 0, 0);
    EXPECT_EQ(CellAt(1, 0).styles, cellstyle::Bold | cellstyle::Italic);
    panel.SetRules(PreviewRules::Classic);
    EXPECT_FALSE(panel.Styles[2]->isChecked());
    Stroke(1, 1, 1);
    EXPECT_EQ(CellAt(1, 1).styles, cellstyle::Bold);
}

// In a short window the hundred swatches take more columns instead of running off the bottom;
// a tall one gives them their narrow shape back. Each swatch names its colour.
TEST_F(DrawPanelTest, EverySwatchStaysInViewInAShortWindow) {
    panel.SetRules(PreviewRules::Modern);
    // Inside the window the panel gets the height there is, whatever its layout would like.
    QWidget window;
    panel.setParent(&window);
    window.show();
    DrawPalette& palette = *panel.Palette;
    const auto lastSwatchShown = [&] {
        QApplication::processEvents();
        const QRect last = palette.SwatchRect(palette.Count() - 1);
        return palette.rect().contains(last) &&
               panel.rect().contains(QRect(palette.mapTo(&panel, last.topLeft()), last.size()));
    };
    for (const int height : {160, 200, 600}) {
        window.resize(500, height);
        panel.setGeometry(window.rect());
        EXPECT_TRUE(lastSwatchShown()) << height;
    }
    EXPECT_EQ(palette.width(), 121) << "ten columns when there is room";
    EXPECT_EQ(ColourIndexName(52), QStringLiteral("52 (#ff0000)"));
    // The panel belongs to the fixture, not to the window.
    panel.setParent(nullptr);
}

// The brush colours only the background, the eraser leaves blank cells; both by their keys.
TEST_F(DrawPanelTest, BrushAndEraserByTheirKeys) {
    panel.Palette->SetForegroundIndex(2);
    QTest::keyClick(&View(), Qt::Key_B);
    EXPECT_EQ(panel.Tools().CurrentTool(), Tool::Brush);
    Stroke(0, 3, 4);
    EXPECT_EQ(CellAt(0, 3).character, U'a');
    EXPECT_EQ(CellAt(0, 3).back, Blue);

    QTest::keyClick(&View(), Qt::Key_E);
    EXPECT_EQ(panel.Tools().CurrentTool(), Tool::Eraser);
    Stroke(0, 0, 4);
    for (int column = 0; column <= 4; ++column)
        EXPECT_TRUE(SameLook(CellAt(0, column), panel.CanvasModel().Blank())) << column;
}

// Ctrl with the wheel or with plus and minus zooms in steps, within bounds.
TEST_F(DrawPanelTest, Zooms) {
    const int start = View().Zoom();
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), View().mapToGlobal(QPointF(10, 10)), {}, {0, delta},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View().viewport(), &event);
    };
    wheel(120);
    EXPECT_GT(View().Zoom(), start);
    QTest::keyClick(&View(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), start);
    for (int i = 0; i < 30; ++i)
        wheel(-120);
    EXPECT_GE(View().Zoom(), 6);
    EXPECT_EQ(View().CellSize().height(), View().Zoom());
}

// Every zoom keeps the proportions of the cells at the start: 8 x 16 became 5 x 12.
TEST_F(DrawPanelTest, ZoomKeepsTheCellsProportions) {
    const QSize start = View().CellSize();
    ASSERT_EQ(start.height(), View().Zoom());
    for (const int zoom : {6, 8, 10, 12, 14, 20, 24, 32, 40, 48, 64}) {
        View().SetZoom(zoom);
        EXPECT_EQ(View().CellSize().height(), zoom);
        EXPECT_NEAR(View().CellSize().width(), double(zoom) * start.width() / start.height(), 0.5)
            << zoom;
    }
}

// East Asian characters show across their two cells from the preview's fallback faces, each its
// own glyph, where the canvas drew every one as the same empty box of a face that lacks them.
TEST_F(DrawPanelTest, WideCharactersShowTheirGlyphs) {
    control.SetEncoding(TextEncoding::Utf8);
    control.SetAllText("\u6F22\u5B57");
    View().SetCellCursor({1, 0});
    const QImage image = View().viewport()->grab().toImage();
    const QSize cell = View().CellSize();
    // The pixels of the text colour in a wide character's two cells.
    const auto ink = [&](int column) {
        const QRect box = View().CellRect({0, column}).united(View().CellRect({0, column + 1}));
        QImage glyph = image.copy(box).convertToFormat(QImage::Format_Mono);
        int inSecondCell = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = cell.width(); x < box.width(); ++x)
                inSecondCell += image.pixelColor(box.topLeft() + QPoint(x, y)) != Qt::white;
        EXPECT_GT(inSecondCell, 0) << "the character at " << column << " reaches its second cell";
        return glyph;
    };
    EXPECT_NE(ink(0), ink(2));
}

// Zooming keeps the canvas in place under the cell cursor (keys) or the mouse (wheel); Ctrl+End
// goes to the last cell and Ctrl+Home back to the first.
TEST_F(DrawPanelTest, ZoomKeepsItsPlace) {
    std::string tall;
    for (int row = 0; row < 60; ++row)
        tall += "ab\r\n";
    control.SetAllText(tall);
    QTest::keyClick(&View(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&View(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View().CellRect({0, 0}).topLeft(), QPoint(0, 0));

    const QPoint mouse = Centre(1, 20);
    QWheelEvent event(mouse, View().mapToGlobal(mouse), {}, {0, 120}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &event);
    EXPECT_EQ(View().CellAt(mouse), (CanvasPoint{1, 20}));

    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&View(), Qt::Key_Right);
    QTest::keyClick(&View(), Qt::Key_Down);
    const QPoint cursor = View().CellRect(View().CellCursor()).topLeft();
    QTest::keyClick(&View(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View().CellRect(View().CellCursor()).topLeft(), cursor);

    QTest::keyClick(&View(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View().CellCursor(),
              (CanvasPoint{panel.CanvasModel().Height() - 1, panel.CanvasModel().Width() - 1}));
    EXPECT_TRUE(View().viewport()->rect().intersects(View().CellRect(View().CellCursor())));
    QTest::keyClick(&View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{0, 0}));
    EXPECT_EQ(View().CellRect({0, 0}).topLeft(), QPoint(0, 0));
}

namespace {

struct EdgeTest : DrawPanelTest {
    EdgeTest()
        : DrawPanelTest("########\r\n########\r\n########") {}
};

} // namespace

// A stroke dragged off the canvas draws the cells of its way up to the edge and nothing along
// it, and goes on where it comes back: the pencil, the brush and the eraser, in cells and in
// half-blocks, past the top edge and past the left one.
TEST_F(EdgeTest, AStrokeDraggedOffTheCanvasStopsAtItsEdge) {
    control.SetEncoding(TextEncoding::Utf8);
    const std::string drawing = control.Text().Text();
    const Cell before = CellAt(0, 0);
    panel.SetCharacter(U'*');
    panel.Palette->SetBackgroundIndex(4);
    const struct {
        const char* name;
        std::vector<CanvasPoint> way;
        std::vector<CanvasPoint> drawn, untouched;
    } exits[] = {
        {"over the top", {{1, 1}, {-2, 1}, {-2, 6}, {1, 6}}, {{0, 1}, {0, 6}}, {{0, 2}, {0, 5}}},
        {"past the left", {{2, 3}, {2, -3}, {0, -3}, {0, 3}}, {{2, 0}, {0, 0}}, {{1, 0}}},
    };
    const struct {
        const char* name;
        Qt::Key key;
        bool halfBlocks;
    } tools[] = {{"pencil", Qt::Key_P, false},
                 {"brush", Qt::Key_B, false},
                 {"eraser", Qt::Key_E, false},
                 {"pencil in half-blocks", Qt::Key_P, true}};
    for (const auto& tool : tools) {
        for (const auto& exit : exits) {
            SCOPED_TRACE(tool.name);
            SCOPED_TRACE(exit.name);
            QTest::keyClick(&View(), tool.key);
            panel.HalfBlocks->setChecked(tool.halfBlocks);
            QWidget* surface = View().viewport();
            QTest::mousePress(surface, Qt::LeftButton, {},
                              Centre(exit.way.front().row, exit.way.front().column));
            for (const CanvasPoint at : exit.way)
                QTest::mouseMove(surface, Centre(at.row, at.column));
            QTest::mouseRelease(surface, Qt::LeftButton, {},
                                Centre(exit.way.back().row, exit.way.back().column));
            for (const CanvasPoint at : exit.drawn)
                EXPECT_FALSE(SameLook(CellAt(at.row, at.column), before)) << at.row << at.column;
            for (const CanvasPoint at : exit.untouched)
                EXPECT_TRUE(SameLook(CellAt(at.row, at.column), before)) << at.row << at.column;
            EXPECT_EQ(control.Text().LineCount(), 3);
            control.Undo();
            EXPECT_EQ(control.Text().Text(), drawing) << "one undo step";
        }
    }
}

// After the Resize dialog the canvas has the keyboard again, its letters the tools' keys.
TEST_F(DrawPanelTest, TheCanvasHasTheKeysAfterResizing) {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    for (QAction* action : panel.CanvasMenu()->actions())
        if (action->text() == QStringLiteral("Re&size canvas..."))
            action->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, &View());
    QTest::keyClick(focus, Qt::Key_G);
    EXPECT_TRUE(panel.Grid->isChecked());
    EXPECT_EQ(panel.Character(), U'#');
}

// A new or opened document starts at its first cell, as wide as the preview, whatever the
// last one had; an undo keeps the cursor where it is.
TEST_F(DrawPanelTest, ANewDocumentStartsAtItsFirstCell) {
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Right);
    QTest::keyClick(&View(), Qt::Key_T);
    panel.CanvasModel().SetWidth(300);
    QTest::keyClicks(&View(), "z");
    control.Undo();
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{1, 2}));

    control.SetAllText("new\r\ntext\r\nhere");
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{0, 0}));
    EXPECT_EQ(panel.Tools().TextAt(), (CanvasPoint{0, 0}));
    EXPECT_EQ(panel.CanvasModel().Width(), 80);
    QTest::keyClicks(&View(), "N");
    EXPECT_EQ(Line(0), "New");
}

// The keyboard draws too: arrows move the cell cursor, Space applies the tool there, a typed
// key becomes the pencil's character, and a screen reader hears the cell under the cursor.
TEST_F(DrawPanelTest, DrawsFromTheKeyboard) {
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{1, 1}));
    EXPECT_TRUE(View().accessibleName().contains(QStringLiteral("Row 2, column 2: d")))
        << View().accessibleName().toStdString();
    QTest::keyClick(&View(), 'A', Qt::ShiftModifier);
    EXPECT_EQ(panel.Character(), U'A');
    // A character beyond the first plane comes in two halves of UTF-16: the whole character counts.
    QKeyEvent grin(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(U"\U0001F600", 1));
    QApplication::sendEvent(&View(), &grin);
    EXPECT_EQ(panel.Character(), U'\U0001F600');
    QTest::keyClick(&View(), 'A', Qt::ShiftModifier);
    QTest::keyClick(&View(), Qt::Key_Space);
    EXPECT_EQ(CellAt(1, 1).character, U'A');
    EXPECT_EQ(CellAt(1, 0).character, U'c');
}

// Below a short document a selection moved with the arrows, and the text tool's arrows and
// Enter, go into the rows the view offers, as the pencil does; what they put there adds lines.
TEST_F(DrawPanelTest, TheTextToolAndSelectionsGoBelowTheLastLine) {
    const std::string before = control.Text().Text();
    QTest::keyClick(&View(), Qt::Key_S);
    QWidget* surface = View().viewport();
    Drag({0, 0}, {1, 1});
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Down);
    EXPECT_EQ(control.Text().LineCount(), 4);
    EXPECT_EQ(CellAt(2, 0).character, U'x');
    EXPECT_EQ(CellAt(3, 1).character, U'd');
    control.Undo();
    control.Undo();
    EXPECT_EQ(control.Text().Text(), before);

    QTest::keyClick(&View(), Qt::Key_T);
    QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(1, 1));
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Return);
    QTest::keyClicks(&View(), "z");
    EXPECT_EQ(control.Text().LineCount(), 4);
    EXPECT_EQ(CellAt(3, 1).character, U'z');
}

// The text tool types where the cell cursor is, and a row below the last line is there to go on
// in even when the lines fill the view; a click on a tool's button leaves the keys with the
// canvas.
TEST_F(DrawPanelTest, TypingStartsAtTheCellCursorAndGoesOnBelowAFullView) {
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Right);
    QTest::keyClick(&View(), Qt::Key_T);
    QTest::keyClicks(&View(), "z");
    EXPECT_EQ(CellAt(1, 1).character, U'z');

    control.SetAllText(std::string(200, '\n'));
    const int lines = control.Text().LineCount();
    QTest::keyClick(&View(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&View(), Qt::Key_Return);
    QTest::keyClicks(&View(), "y");
    EXPECT_EQ(control.Text().LineCount(), lines + 1);
    EXPECT_NE(Line(lines).find('y'), std::string::npos);

    QTest::keyClick(&View(), Qt::Key_Escape);
    panel.setFocus();
    QTest::mouseClick(panel.ToolBar->widgetForAction(panel.ToolAction(Tool::Line)), Qt::LeftButton);
    EXPECT_TRUE(View().hasFocus());
}

namespace {

// A blank canvas of four rows for the shape tools.
struct ShapeToolsTest : DrawPanelTest {
    ShapeToolsTest()
        : DrawPanelTest("\r\n\r\n\r\n") {
        control.SetEncoding(TextEncoding::Utf8);
        panel.Palette->SetForegroundIndex(4);
        panel.Palette->SetBackgroundIndex(0);
    }
    void Drag(CanvasPoint from, CanvasPoint to, bool lowerHalf = false) {
        const int half = View().CellSize().height() / 4;
        DrawPanelTest::Drag(from, to, QPoint(0, lowerHalf ? half : -half));
    }
    // The rows as marks: R a cell of red background, r a red upper half, _ anything else.
    std::string Picture(int rows, int columns) {
        std::string picture;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const Cell cell = CellAt(row, column);
                const bool redBack = BackgroundOf(cell) == Red;
                picture += cell.character == U'\u2580' && TextColorOf(cell) == Red ? 'r'
                           : redBack                                               ? 'R'
                                                                                   : '_';
            }
            picture += '/';
        }
        return picture;
    }
};

} // namespace

// Each shape tool draws in the colour of the button, between the press and the release.
TEST_F(ShapeToolsTest, ShapesFollowTheDrag) {
    struct Case {
        Qt::Key key;
        bool outline;
        bool halfBlocks;
        CanvasPoint from, to;
        const char* picture;
    };
    const Case cases[] = {
        {Qt::Key_L, false, false, {0, 0}, {2, 2}, "R___/_R__/__R_/"},
        {Qt::Key_R, false, false, {0, 1}, {2, 3}, "_RRR/_RRR/_RRR/"},
        {Qt::Key_R, true, false, {0, 0}, {2, 3}, "RRRR/R__R/RRRR/"},
        {Qt::Key_L, false, true, {1, 0}, {1, 3}, "____/rrrr/____/"},
    };
    for (const Case& c : cases) {
        control.SetAllText("\r\n\r\n\r\n");
        QTest::keyClick(&View(), c.key);
        panel.Filled->setChecked(!c.outline);
        panel.HalfBlocks->setChecked(c.halfBlocks);
        Drag(c.from, c.to);
        EXPECT_EQ(Picture(3, 4), c.picture) << c.picture;
        control.Undo();
        EXPECT_EQ(Picture(3, 4), "____/____/____/") << "one undo step: " << c.picture;
    }
}

// In half-blocks the keyboard reaches both pixels of a cell: Up and Down step half a cell, the
// status and the cursor tell which, and Shift spans pixels.
TEST_F(ShapeToolsTest, TheKeyboardDrawsEitherPixelInHalfBlocks) {
    panel.HalfBlocks->setChecked(true);
    const auto pixels = [this](int column) {
        std::string shown;
        for (int pixel = 0; pixel < 6; ++pixel)
            shown += PixelAt(panel.CanvasModel(), {pixel, column}) == Red ? 'R' : '_';
        return shown;
    };
    QTest::keyClick(&View(), Qt::Key_Up);
    QTest::keyClick(&View(), Qt::Key_Down);
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{0, 0}));
    EXPECT_TRUE(panel.Status->text().contains(QStringLiteral("lower pixel")))
        << panel.Status->text().toStdString();
    QTest::keyClick(&View(), Qt::Key_Space);
    EXPECT_EQ(pixels(0), "_R____");

    QTest::keyClick(&View(), Qt::Key_L);
    QTest::keyClick(&View(), Qt::Key_Right);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(&View(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{2, 1}));
    EXPECT_TRUE(panel.Status->text().contains(QStringLiteral("upper pixel")));
    QTest::keyClick(&View(), Qt::Key_Space);
    EXPECT_EQ(pixels(1), "_RRRR_");
    EXPECT_EQ(pixels(0), "_R____");
    // Ctrl+Home goes to the first cell whole rows away, on its upper pixel.
    QTest::keyClick(&View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View().CellCursor(), (CanvasPoint{0, 0}));
    EXPECT_TRUE(panel.Status->text().contains(QStringLiteral("upper pixel")));
}

// A Windows-1252 document has no half-blocks: the hint says so and offers UTF-8.
TEST_F(ShapeToolsTest, HalfBlocksOfferUtf8InAWindows1252Document) {
    control.SetEncoding(TextEncoding::Windows1252);
    bool switched = false;
    panel.SwitchToUtf8 = [&] {
        switched = true;
        control.SetEncoding(TextEncoding::Utf8);
    };
    QTest::keyClick(&View(), Qt::Key_H);
    // The hint may be put away without switching, and comes back with the next refusal. A
    // refused stroke below the last line adds no lines either.
    const std::string before = control.Text().Text();
    Drag({6, 0}, {6, 1});
    EXPECT_EQ(control.Text().Text(), before);
    panel.HalfBlocks->setChecked(false);
    panel.SetCharacter(U'\u2588');
    Drag({6, 0}, {6, 1});
    EXPECT_EQ(control.Text().Text(), before);
    panel.SetCharacter(U'#');
    panel.HalfBlocks->setChecked(true);
    panel.HintDismiss->click();
    EXPECT_FALSE(panel.Hint->isVisible());
    EXPECT_FALSE(panel.HintAction->isVisible());
    EXPECT_TRUE(View().hasFocus());
    Drag({1, 0}, {1, 0});
    EXPECT_EQ(Picture(3, 4), "____/____/____/");
    ASSERT_TRUE(panel.HintAction->isVisible());
    EXPECT_FALSE(panel.Hint->text().isEmpty());
    panel.HintAction->click();
    EXPECT_TRUE(switched);
    EXPECT_FALSE(panel.Hint->isVisible());
    EXPECT_FALSE(panel.HintDismiss->isVisible());
    Drag({1, 0}, {1, 0});
    EXPECT_EQ(Picture(3, 4), "____/r___/____/");
}

// The rectangle's key again switches between filled and outline.
TEST_F(ShapeToolsTest, RectangleKeyTogglesFilled) {
    QTest::keyClick(&View(), Qt::Key_R);
    const bool filled = panel.Filled->isChecked();
    QTest::keyClick(&View(), Qt::Key_R);
    EXPECT_NE(panel.Filled->isChecked(), filled);
}

// Fill colours the connected cells that look alike; the eyedropper takes a cell's colours and
// character into the palette and the pencil.
TEST_F(ShapeToolsTest, FillAndEyedropper) {
    control.SetAllText("\x03"
                       "1,2ab\x03"
                       "1,3cd\r\n");
    QTest::keyClick(&View(), Qt::Key_F);
    Drag({1, 0}, {1, 0});
    EXPECT_EQ(Picture(2, 6), "____RR/RRRRRR/");
    QTest::keyClick(&View(), Qt::Key_I);
    Drag({0, 1}, {0, 1});
    EXPECT_EQ(panel.Character(), U'b');
    EXPECT_EQ(panel.Palette->ForegroundIndex(), 1);
    EXPECT_EQ(panel.Palette->BackgroundIndex(), 2);
}

// The eyedropper takes the colours a cell shows, as the status line names them: a reversed cell
// its text colour from behind, and the default background the default swatch as a background
// only.
TEST_F(ShapeToolsTest, TheEyedropperTakesTheColoursShown) {
    panel.SetRules(PreviewRules::Modern);
    control.SetAllText("\x03"
                       "4,2\x16x\x0f\x03"
                       "4\x16y\x0f\x03"
                       "99,3\x16z\x0f\x03"
                       "5v");
    QTest::keyClick(&View(), Qt::Key_I);
    const struct {
        int column;
        int text;
        int background;
    } cases[] = {{0, 2, 4}, {1, 7, 4}, {2, 3, 7}, {3, 5, DefaultColorIndex}};
    for (const auto& c : cases) {
        panel.Palette->SetIndexes(7, 7);
        Drag({0, c.column}, {0, c.column});
        EXPECT_EQ(panel.Palette->ForegroundIndex(), c.text) << c.column;
        EXPECT_EQ(panel.Palette->BackgroundIndex(), c.background) << c.column;
    }
}

// The text tool types where it was clicked: arrows move its cursor, Backspace deletes, and the
// tools' letters are text meanwhile.
TEST_F(ShapeToolsTest, TextToolTypes) {
    QTest::keyClick(&View(), Qt::Key_T);
    Drag({1, 1}, {1, 1});
    QTest::keyClicks(&View(), "pix");
    QTest::keyClick(&View(), Qt::Key_Backspace);
    QTest::keyClicks(&View(), "e");
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClicks(&View(), "b");
    EXPECT_EQ(panel.Tools().CurrentTool(), Tool::Text);
    std::u32string typed;
    for (int column = 1; column <= 4; ++column)
        typed += CellAt(1, column).character;
    EXPECT_EQ(typed, U"pie ");
    EXPECT_EQ(CellAt(2, 4).character, U'b');
}

// Characters typed one after another are one undo step, as in an editor, and so are
// Backspaces; a cursor move ends the run, and so does an undo, after which typing never joins
// the step before.
TEST_F(ShapeToolsTest, TypingIsOneUndoStepUntilTheCursorMoves) {
    QTest::keyClick(&View(), Qt::Key_T);
    Drag({1, 1}, {1, 1});
    const std::string blank = control.Text().Text();
    QTest::keyClicks(&View(), "abc");
    const std::string abc = control.Text().Text();
    QTest::keyClick(&View(), Qt::Key_Right);
    QTest::keyClicks(&View(), "de");
    const std::string de = control.Text().Text();
    QTest::keyClick(&View(), Qt::Key_Backspace);
    QTest::keyClick(&View(), Qt::Key_Backspace);
    ASSERT_NE(control.Text().Text(), de);
    for (const std::string& before : {de, abc, blank}) {
        control.Undo();
        EXPECT_EQ(control.Text().Text(), before);
    }
    control.Redo();
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClicks(&View(), "x");
    control.Undo();
    QTest::keyClicks(&View(), "y");
    control.Undo();
    EXPECT_EQ(control.Text().Text(), abc);
}

namespace {

struct SelectionTest : DrawPanelTest {
    SelectionTest()
        : DrawPanelTest("ab\r\ncd\r\n\r\n") {}
    std::u32string Row(int row, int columns) {
        std::u32string characters;
        for (int column = 0; column < columns; ++column)
            characters += CellAt(row, column).character;
        return characters;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&View(), key, modifiers);
    }
};

} // namespace

// A selection made with the mouse is copied, pasted at the cell cursor as cells, flipped and
// moved with the arrows; each change is one undo step and the selection stays on its cells.
TEST_F(SelectionTest, CopiesPastesFlipsAndMoves) {
    Key(Qt::Key_S);
    Drag({0, 0}, {0, 1});
    ASSERT_TRUE(panel.Tools().Selection());
    EXPECT_EQ(*panel.Tools().Selection(), (CanvasRect{0, 0, 1, 2}));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));

    Key(Qt::Key_Escape);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(2, 3), U"ab ");
    Key(Qt::Key_X);
    EXPECT_EQ(Row(2, 3), U"ba ");
    Key(Qt::Key_Right);
    EXPECT_EQ(Row(2, 3), U" ba");
    EXPECT_EQ(*panel.Tools().Selection(), (CanvasRect{2, 1, 1, 2}));
    control.Undo();
    EXPECT_EQ(Row(2, 3), U"ba ");

    // Dragging the selection moves it; Delete blanks it.
    Key(Qt::Key_Escape);
    Drag({2, 0}, {2, 1});
    Drag({2, 0}, {1, 2});
    EXPECT_EQ(Row(1, 4), U"cdba");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Row(1, 4), U"cd  ");
    EXPECT_EQ(Row(0, 2), U"ab");
}

// Copied and pasted at once, the cells do not land on themselves: the paste steps a cell right
// and down of the selection, and again with each paste.
TEST_F(SelectionTest, APasteRightAfterCopyingStepsOffTheSelection) {
    Key(Qt::Key_S);
    Drag({0, 0}, {0, 1});
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(0, 3), U"ab ");
    EXPECT_EQ(Row(1, 3), U"cab");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(2, 4), U"  ab");
    EXPECT_EQ(*panel.Tools().Selection(), (CanvasRect{2, 2, 1, 2}));
}

// Undo and Redo put the cells of a moved selection elsewhere: the selection and its outline
// go, rather than stay where the cells no longer are.
TEST_F(SelectionTest, UndoDropsTheSelection) {
    Key(Qt::Key_S);
    QWidget* surface = View().viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, Centre(0, 0));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, Centre(0, 1));
    Drag({0, 0}, {2, 1});
    ASSERT_EQ(Row(2, 3), U" ab");
    ASSERT_TRUE(View().Outline());
    for (const bool undo : {true, false}) {
        undo ? control.Undo() : control.Redo();
        EXPECT_FALSE(panel.Tools().HasSelection()) << undo;
        EXPECT_FALSE(View().Outline()) << undo;
        Key(Qt::Key_Right);
        EXPECT_EQ(Row(2, 3), undo ? U"   " : U" ab") << "the arrows no longer move cells";
        Key(Qt::Key_S);
        QTest::mousePress(surface, Qt::LeftButton, {}, Centre(2, 1));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, Centre(2, 1));
    }
}

// Cells that the text tool's Backspace blanks keep the background they showed; cells that a
// moved selection leaves behind are blank, as a line starts, whatever the background colour in
// use.
TEST_F(SelectionTest, CellsLeftBlank) {
    panel.Palette->SetBackgroundIndex(4);
    Key(Qt::Key_T);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, Centre(2, 0));
    QTest::keyClicks(&View(), "Hi");
    panel.Palette->SetBackgroundIndex(2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Row(2, 2), U"H ");
    EXPECT_EQ(BackgroundOf(CellAt(2, 1)), Red);
    EXPECT_EQ(BackgroundAt(2, 1), RedShown);

    Key(Qt::Key_Escape);
    Key(Qt::Key_S);
    QTest::mousePress(View().viewport(), Qt::LeftButton, {}, Centre(0, 0));
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, Centre(0, 1));
    Key(Qt::Key_Right);
    EXPECT_EQ(Row(0, 3), U" ab");
    EXPECT_TRUE(SameLook(CellAt(0, 0), panel.CanvasModel().Blank()));
    control.Undo();
    EXPECT_EQ(Line(0), "ab") << "one undo step";
}

// Shift+T turns the Select tool transparent, as its button and the status say: the empty cells
// of the cells pasted or moved leave the drawing under them as it is. While the text tool
// types, Shift+T is a capital T.
TEST_F(SelectionTest, ShiftTMakesPastesAndMovesTransparent) {
    control.SetAllText("a b\r\nxyzw\r\n1234");
    Key(Qt::Key_S);
    Drag({0, 0}, {0, 2});
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    Key(Qt::Key_Down);
    Key(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_TRUE(panel.Transparent->isChecked());
    EXPECT_TRUE(panel.Status->text().contains(QStringLiteral("(transparent)")));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Line(1), "aybw");

    control.Undo();
    Key(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_FALSE(panel.Transparent->isChecked());
    EXPECT_TRUE(panel.Status->text().contains(QStringLiteral("(opaque)")));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(1, 4), U"a bw");
    panel.Transparent->setChecked(true);
    Key(Qt::Key_Down);
    EXPECT_EQ(Row(1, 4), U"   w");
    EXPECT_EQ(Row(2, 4), U"a2b4");

    Key(Qt::Key_T);
    QTest::keyClick(&View(), 'T', Qt::ShiftModifier);
    EXPECT_EQ(Row(2, 1), U"T");
    EXPECT_TRUE(panel.Transparent->isChecked());
}

// Without a selection, the commands that need one say how to make one.
TEST_F(SelectionTest, CommandsWithoutASelectionExplain) {
    Key(Qt::Key_X);
    EXPECT_TRUE(panel.Hint->isVisible());
    EXPECT_TRUE(panel.Hint->text().contains(QStringLiteral("Select a rectangle first")));
    EXPECT_EQ(Row(0, 2), U"ab");
}

// The canvas operations work at the cell cursor and on the selection.
TEST_F(SelectionTest, CanvasOperations) {
    const auto run = [&](const QString& text) {
        for (QAction* action : panel.CanvasMenu()->actions())
            if (action->text() == text)
                return action->trigger();
        ADD_FAILURE() << "no " << text.toStdString();
    };
    Key(Qt::Key_Down);
    run(QStringLiteral("Insert &row"));
    EXPECT_EQ(Line(0), "ab");
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(Line(2), "cd");
    run(QStringLiteral("&Delete row"));
    EXPECT_EQ(Line(1), "cd");
    panel.Palette->SetBackgroundIndex(4);
    run(QStringLiteral("Clear to &background colour"));
    EXPECT_EQ(BackgroundOf(CellAt(0, 0)), Red);
    EXPECT_EQ(CellAt(0, 0).character, U' ');
    control.Undo();
    EXPECT_EQ(Line(0), "ab");
}
