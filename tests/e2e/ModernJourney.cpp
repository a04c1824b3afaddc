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
    // A point of the preview's first row, in the client area.
    QColor Background(const QImage& shot, int column) const {
        return shot.pixelColor(At(ConsoleCellX(column) + 2, ConsoleFirstRowY));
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

    // The bar below offers the Modern rules; its button takes Alt+M.
    ASSERT_TRUE(XvfbHarness::WaitFor(
        [&] {
            harness.Key(QStringLiteral("alt+m"));
            return Background(harness.Screenshot(), Column("ext")) == QColor(255, 0, 0);
        },
        std::chrono::seconds(10)));
    shot = harness.Screenshot();
    harness.SaveScreenshot(shot.copy(harness.WindowGeometry(window)),
                           QStringLiteral("modern-rules.png"));
    EXPECT_EQ(Background(shot, Column("reversed")), QColor(0, 0, 0)) << "reversed defaults";
    EXPECT_EQ(Background(shot, Column("hex")), QColor(0, 255, 128)) << "hex background";
    const QPoint rowTop = At(0, ConsoleTop);
    int struck = 0;
    for (int y = 0; y < 16; ++y)
        struck +=
            shot.pixelColor(At(ConsoleCellX(Column("out") - 1) + 4, ConsoleTop + y)).lightness() <
            100;
    EXPECT_GT(struck, 0) << "a line through the blank between struck words";
    const QPoint l(ConsoleCellX(Column("italic") + 4) + client.left(), rowTop.y());
    const QPoint upright(ConsoleCellX(Column("bold") + 2) + client.left(), rowTop.y());
    EXPECT_GT(MeanInkX(shot, l, 0, 6), MeanInkX(shot, l, 8, 12) + 0.5) << "italic l leans";
    EXPECT_LE(MeanInkX(shot, upright, 0, 6), MeanInkX(shot, upright, 8, 12) + 0.5)
        << "bold l stands";

    // Colour 52 from the hundred: Tools, More colours, four steps down from black, text colour.
    FocusEditor();
    harness.Key(QStringLiteral("ctrl+Home"));
    harness.Key(QStringLiteral("alt+t"));
    harness.Key(QStringLiteral("m"));
    const QString colours = harness.WaitForWindow(QStringLiteral("More colours"));
    ASSERT_FALSE(colours.isEmpty());
    for (int i = 0; i < 4; ++i)
        harness.Key(QStringLiteral("Down"));
    harness.Key(QStringLiteral("alt+t"));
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
