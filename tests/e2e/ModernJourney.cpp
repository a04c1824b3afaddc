#include "tests/e2e/Journey.h"
#include "tests/support/ConsoleCells.h"

#include <QFile>

namespace {

// A popup with every code of today's clients, and the text it shows, column by column, after the
// nick "<XXXXXX> ".
const char PopupBytes[] = "\x02"
                          "bold\x02 \x1Ditalic\x1D \x1Estruck out\x1E \x16reversed\x16 \x03"
                          "0,52 ext \x03 \x04"
                          "000000,00FF80 hex \x04 \x1Funder\x1F \x11mono\x11 \x0F"
                          "end";
const QString Shown = QStringLiteral("bold italic struck out reversed  ext   hex  under mono end");
constexpr int NickLength = 9;

class ModernJourney : public Journey {
protected:
    int Column(const char* word) const {
        return NickLength + static_cast<int>(Shown.indexOf(QString::fromLatin1(word)));
    }
    // Just inside the top of a cell of the preview's first row, whose top is given in the
    // client area.
    QColor Background(const QImage& shot, int column, int rowTop = ConsoleTop) const {
        return shot.pixelColor(At(ConsoleCellX(column) + 2, rowTop + 2));
    }
    // Where the first row of the preview begins: the top of the cell of colour 52. The bar that
    // came and went has moved the panes.
    int RowTopOfRed(const QImage& shot) const {
        for (int y = ConsoleTop; y < ConsoleTop + 200; ++y) {
            if (shot.pixelColor(At(ConsoleCellX(Column("ext")) + 2, y)) == QColor(255, 0, 0))
                return y;
        }
        return -1;
    }
    // The mean x of the dark pixels of a cell's upper and lower rows: a slanted glyph leans right
    // at the top.
    static double MeanInkX(const QImage& shot, QPoint cellTopLeft, int fromRow, int toRow) {
        double sum = 0;
        int count = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < ConsoleCellWidth; ++x)
                if (shot.pixelColor(cellTopLeft + QPoint(x, y)).lightness() < 100) {
                    sum += x;
                    ++count;
                }
        return count > 0 ? sum / count : -1;
    }
    std::string Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("?");
    }
};

} // namespace

TEST_F(ModernJourney, EveryNewerCodeUnderBothRulesThenAColourFromTheHundred) {
    const QString popup = InWorkDir(QStringLiteral("every-code.col"));
    QFile file(popup);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PopupBytes);
    file.close();
    ASSERT_TRUE(AnswerFileDialog("Open", popup));
    ASSERT_FALSE(
        harness.WaitForWindow(QStringLiteral("every-code.col - Tintrow v.1.02")).isEmpty());

    // Classic: the newer codes change nothing, colour 52 is a near-black red.
    ASSERT_TRUE(PressUntil("Show", [&] {
        return Background(harness.Screenshot(), Column("ext")) == QColor(52, 0, 0);
    }));
    QImage shot = harness.Screenshot();
    EXPECT_EQ(Background(shot, Column("reversed")), QColor(255, 255, 255));
    EXPECT_EQ(Background(shot, Column("hex")), QColor(255, 255, 255));
    harness.SaveScreenshot(shot.copy(harness.WindowGeometry(window)),
                           QStringLiteral("modern-under-classic.png"));

    // The bar at the foot of the window offers the Modern rules, left of its Dismiss button.
    const QRect grown = harness.WindowGeometry(window);
    harness.ClickAt(QPoint(grown.right() - 160, grown.bottom() - 13));
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return RowTopOfRed(harness.Screenshot()) >= 0; },
                                     std::chrono::seconds(10)));
    shot = harness.Screenshot();
    harness.SaveScreenshot(shot.copy(harness.WindowGeometry(window)),
                           QStringLiteral("modern-rules.png"));
    const int top = RowTopOfRed(shot);
    EXPECT_EQ(Background(shot, Column("reversed"), top), QColor(0, 0, 0)) << "reversed defaults";
    EXPECT_EQ(Background(shot, Column("hex") - 1, top), QColor(0, 255, 128)) << "hex background";
    int struck = 0;
    for (int y = 0; y < 16; ++y)
        struck +=
            shot.pixelColor(At(ConsoleCellX(Column("out") - 1) + 4, top + y)).lightness() < 100;
    EXPECT_GT(struck, 0) << "a line through the blank between struck words";
    const QPoint l = At(ConsoleCellX(Column("italic") + 3), top);
    const QPoint upright = At(ConsoleCellX(Column("bold") + 2), top);
    const auto lean = [&](QPoint cell) {
        return MeanInkX(shot, cell, 0, 7) - MeanInkX(shot, cell, 7, 13);
    };
    EXPECT_GT(lean(l), lean(upright) + 0.5) << "the italic l leans right at the top";

    // Colour 52 from the hundred: Tools, More colours, four steps down from black, then the
    // button after the grid inserts the text colour at the caret.
    FocusEditor();
    harness.Key(QStringLiteral("ctrl+Home"));
    QString colours;
    ASSERT_TRUE(ClickUntil(QPoint(frame.left() + 97, frame.top() + 8), [&] {
        harness.Key(QStringLiteral("m"));
        colours = harness.WaitForWindow(QStringLiteral("More colours"), std::chrono::seconds(2));
        return !colours.isEmpty();
    }));
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), colours});
    for (int i = 0; i < 4; ++i)
        harness.Key(QStringLiteral("Down"));
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("modern-colours.png"));
    harness.Key(QStringLiteral("Tab"));
    harness.Key(QStringLiteral("space"));
    harness.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("More colours")));

    const QString first = InWorkDir(QStringLiteral("first.col"));
    const QString second = InWorkDir(QStringLiteral("second.col"));
    ASSERT_TRUE(AnswerFileDialog("Save", first));
    EXPECT_EQ(WaitForFile(first), std::string("\x03"
                                              "52") +
                                      PopupBytes);
    ASSERT_TRUE(AnswerFileDialog("Open", first));
    ASSERT_TRUE(AnswerFileDialog("Save", second));
    EXPECT_EQ(WaitForFile(second), Bytes(first));
}
