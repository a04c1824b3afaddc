#include "tests/e2e/Journey.h"

using EditingJourney = Journey;

// Pick colours, insert codes and a character from the map, then keep the editor's bytes by
// saving them raw through the real dialog.
TEST_F(EditingJourney, CodesAndACharacterFromTheMapReachTheEditor) {
    PickForeground(9);  // red
    PickBackground(4);  // navy
    FocusEditor();
    Press("Paint");
    Press("Bold");
    harness.Type(QStringLiteral("caf"));
    Press("Chr");
    const QString map = harness.WaitForWindow(QStringLiteral("Tintrow Character's"));
    ASSERT_FALSE(map.isEmpty());
    const QRect mapFrame = harness.WindowGeometry(map);
    // The button of byte 233 (é): row 233 / 32 - 1 = 6, column 233 % 32 = 9.
    const QPoint mapClient(mapFrame.left(), mapFrame.bottom() + 1 - 225);
    harness.ClickAt(mapClient + QPoint(16 + 16 * 9 + 8, 16 + 24 * 6 + 12));

    Press("Save");
    ASSERT_TRUE(AnswerFileDialog(QStringLiteral("Save"), InWorkDir(QStringLiteral("codes.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("codes.col"))), "\x03" "4,2\x02" "caf\xE9");
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("editing.png"));
}

// A popup with colour and bold, previewed: the console shows the colours.
TEST_F(EditingJourney, ShowPaintsThePopupInColour) {
    PickForeground(9);  // red
    PickBackground(4);  // navy
    FocusEditor();
    Press("Paint");
    harness.Type(QStringLiteral("HELLO WORLD"));
    Press("Show");
    // The console's first row, at its top edge where no glyph reaches: the nick "<XXXXXX> " on
    // white, then the text on navy; cells are 8 pixels wide from x = 9.
    const int top = 184 + 2;
    ASSERT_TRUE(WaitForPixel(9 + 12 * 8, top, QColor(0, 0, 128))) << "navy background";
    const QImage shot = harness.Screenshot();
    EXPECT_EQ(shot.pixelColor(At(9 + 8 * 8 + 4, top)), QColor(255, 255, 255)) << "nick on white";
    bool red = false;
    for (int x = 9 + 9 * 8; x < 9 + 20 * 8; ++x)
        for (int y = top; y < top + 14; ++y)
            red |= shot.pixelColor(At(x, y)) == QColor(255, 0, 0);
    EXPECT_TRUE(red) << "red text";
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("preview.png"));
}

// Save as ".mcl" through the real dialog, open it again, and save once more: the same bytes.
TEST_F(EditingJourney, SaveAndOpenThroughTheRealDialogs) {
    FocusEditor();
    harness.Type(QStringLiteral("Hi $1 there"));
    harness.Key(QStringLiteral("Return"));
    harness.Type(QStringLiteral("second line"));
    Press("Save");
    ASSERT_TRUE(AnswerFileDialog(QStringLiteral("Save"), InWorkDir(QStringLiteral("first.mcl"))));
    const std::string first = WaitForFile(InWorkDir(QStringLiteral("first.mcl")));
    EXPECT_EQ(first, "/say Hi $1 there | /say second\xA0line");

    Press("Open");
    ASSERT_TRUE(AnswerFileDialog(QStringLiteral("Open"), InWorkDir(QStringLiteral("first.mcl"))));
    Press("Save");
    ASSERT_TRUE(AnswerFileDialog(QStringLiteral("Save"), InWorkDir(QStringLiteral("second.mcl"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("second.mcl"))), first);
}
