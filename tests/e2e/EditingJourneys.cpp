#include "platform/Fonts.h"
#include "tests/e2e/Journey.h"
#include "tests/support/ConsoleCells.h"

#include <QFontMetrics>

using EditingJourney = Journey;

// Pick colours, insert codes and a character from the map, then keep the editor's bytes by
// saving them raw through the real dialog.
TEST_F(EditingJourney, CodesAndACharacterFromTheMapReachTheEditor) {
    PickForeground(9); // red
    PickBackground(4); // navy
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

    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("codes.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("codes.col"))), "\x03"
                                                                   "4,2\x02"
                                                                   "caf\xE9");
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("editing.png"));
}

// Text moved by dragging it with the mouse inside the editor, then undone: one undo brings it
// back whole, as it undoes a copy.
TEST_F(EditingJourney, TextMovedByDraggingComesBackWithOneUndo) {
    FocusEditor();
    harness.Type(QStringLiteral("abc def ghi"));
    for (const char* key : {"Home", "shift+Right", "shift+Right", "shift+Right"})
        harness.Key(QString::fromLatin1(key));
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("drag-move-selected.png"));
    // The editor's first row; "b" is its second cell, and far to the right is past the line's end.
    const QPoint b = At(30, 14);
    // The toolkit's drag takes over after the first moves; it needs a few more to follow.
    QStringList hand = {QStringLiteral("mousemove"), QString::number(b.x()), QString::number(b.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1")};
    for (const int dx : {10, 40, 100, 200, 300, 310})
        hand << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
             << QString::number(b.x() + dx) << QString::number(b.y());
    hand << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
         << QStringLiteral("1");
    ASSERT_TRUE(harness.Xdotool(hand));
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("moved.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("moved.col"))), " def ghiabc");
    FocusEditor();
    harness.Key(QStringLiteral("ctrl+z"));
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("drag-move-undone.png"));
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("undone.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("undone.col"))), "abc def ghi");
}

// A popup with colour and bold, previewed: the console shows the colours.
TEST_F(EditingJourney, ShowPaintsThePopupInColour) {
    PickForeground(9); // red
    PickBackground(4); // navy
    FocusEditor();
    Press("Paint");
    harness.Type(QStringLiteral("HELLO WORLD"));
    Press("Show");
    // The console's first row: the nick "<XXXXXX> " on white, then the text on navy.
    const int top = ConsoleFirstRowY;
    ASSERT_TRUE(WaitForPixel(ConsoleCellX(12), top, QColor(0, 0, 128))) << "navy background";
    const QImage shot = harness.Screenshot();
    EXPECT_EQ(shot.pixelColor(At(ConsoleCellX(8) + 4, top)), QColor(255, 255, 255))
        << "nick on white";
    bool red = false;
    for (int x = ConsoleCellX(9); x < ConsoleCellX(20); ++x)
        for (int y = top; y < top + 14; ++y)
            red |= shot.pixelColor(At(x, y)) == QColor(255, 0, 0);
    EXPECT_TRUE(red) << "red text";
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("preview.png"));
}

// Save as ".mcl" through the real dialog, open it again, and save once more: the same bytes,
// also for lines whose text holds "/say".
TEST_F(EditingJourney, SaveAndOpenThroughTheRealDialogs) {
    FocusEditor();
    harness.Type(QStringLiteral("Hi $1 there"));
    harness.Key(QStringLiteral("Return"));
    harness.Type(QStringLiteral("type /say hello to greet"));
    harness.Key(QStringLiteral("Return"));
    harness.Type(QStringLiteral("see http://x.org/sayings now"));
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("first.mcl"))));
    const std::string first = WaitForFile(InWorkDir(QStringLiteral("first.mcl")));
    EXPECT_EQ(first, "/say Hi $1 there | /say type\xA0/say\xA0hello\xA0to\xA0greet | "
                     "/say see\xA0http://x.org/sayings\xA0now");

    ASSERT_TRUE(AnswerFileDialog("Open", InWorkDir(QStringLiteral("first.mcl"))));
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("opened-mcl.png"));
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("second.mcl"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("second.mcl"))), first);
}

// A preview taller than the console scrolls while it is written; the pixels that the merged
// scrolls moved must show the same rows as the text: the last ten lines, then the cursor row.
TEST_F(EditingJourney, LongPreviewScrollsToItsLastLines) {
    std::string popup;
    for (int i = 0; i < 30; ++i)
        popup += std::string("\x03"
                             "1,") +
                 (i % 2 == 1 ? "4" : "12") + "line" + std::to_string(i) + "\r\n";
    QFile file(InWorkDir(QStringLiteral("long.col")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(popup.data(), static_cast<qint64>(popup.size()));
    file.close();
    ASSERT_TRUE(AnswerFileDialog("Open", file.fileName()));
    const QFontMetrics metrics(fonts::Named(QStringLiteral("fixedsys"), 13));
    const int rowHeight = metrics.height() + std::max(metrics.leading(), 0);
    const int x = ConsoleLeft + 11 * metrics.averageCharWidth();
    const int top = ConsoleTop + 1;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // The preview's rows end with the last line, which is on the view's last whole row, 10.
    const bool lastLineShown = PressUntil("Show", [&] {
        return harness.Screenshot().pixelColor(At(x, top + 10 * rowHeight)) == red;
    });
    const QImage shot = harness.Screenshot();
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("long-preview.png"));
    ASSERT_TRUE(lastLineShown) << "line 29 on the last row in view";
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(shot.pixelColor(At(x, top + k * rowHeight)), (19 + k) % 2 == 1 ? red : blue)
            << "view row " << k;
}

// Art with one line of 10 MB opens, takes a key at its far end, saves, and shows without the
// window freezing: the editor only ever lays out what is in view.
TEST_F(EditingJourney, ATenMegabyteLineOpensEditsSavesAndShows) {
    std::string art;
    while (art.size() < (10u << 20))
        art += "\x03"
               "4,1ab\xA0"
               "cd\x02"
               "e\x1F";
    QFile file(InWorkDir(QStringLiteral("wide.col")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(art.data(), static_cast<qint64>(art.size()));
    file.close();
    ASSERT_TRUE(AnswerFileDialog("Open", file.fileName()));
    FocusEditor();
    harness.Key(QStringLiteral("ctrl+End"));
    harness.Type(QStringLiteral("Z"));
    // A loaded machine may take a while over the key at the end of ten megabytes: save once the
    // title says it changed the text.
    ASSERT_FALSE(
        harness
            .WaitForWindow(QStringLiteral("*wide.col - Tintrow v.1.02"), std::chrono::seconds(30))
            .isEmpty());
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("wider.col"))));
    EXPECT_TRUE(WaitForFile(InWorkDir(QStringLiteral("wider.col"))) == art + "Z");
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("wide-line-end.png"));
    // The preview ends in the art's black background. Every character of the line is shown,
    // millions of cells, which a sanitizer build takes seconds over.
    const bool shown = PressUntil(
        "Show",
        [&] {
            const QImage shot = harness.Screenshot();
            for (int x = 9; x < 400; x += 4) {
                if (shot.pixelColor(At(x, 190)) == QColor(0, 0, 0))
                    return true;
            }
            return false;
        },
        std::chrono::seconds(60));
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("wide-line-shown.png"));
    EXPECT_TRUE(shown);
}

// Tidy of a popup whose "$+" joins its neighbours: the codes get shorter, and no code goes next
// to a "$+", which would stop the join; the preview shows the same picture before and after.
TEST_F(EditingJourney, TidyOfAPopupWithJoinsKeepsItsPicture) {
    const QString path = InWorkDir(QStringLiteral("joins.col"));
    const QByteArray written = "\x03"
                               "4,8 $+ $1 $+ \x03"
                               "4,8\x03"
                               "7,8 $+ $3";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written);
    file.close();
    ASSERT_TRUE(AnswerFileDialog("Open", path));
    ASSERT_FALSE(harness.WaitForWindow(QStringLiteral("joins.col - Tintrow v.1.02")).isEmpty());
    // The first row of the preview, from the nick to well past the text.
    const QRect row(At(ConsoleLeft, ConsoleTop), QSize(40 * ConsoleCellWidth, 16));
    const auto shown = [&] { return harness.Screenshot().copy(row); };
    // The text stands on yellow.
    const auto yellow = [&] {
        const QImage image = shown();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == QColor(255, 255, 0))
                    return true;
        return false;
    };
    ASSERT_TRUE(PressUntil("Show", yellow));
    const QImage before = shown();
    harness.SaveScreenshot(harness.Screenshot().copy(frame),
                           QStringLiteral("tidy-joins-before.png"));

    FocusEditor();
    harness.Key(QStringLiteral("ctrl+shift+t"));
    harness.Key(QStringLiteral("ctrl+s"));
    const QByteArray tidied = "\x03"
                              "4,8 $+ $1 $+ \x03"
                              "7 $+ $3";
    EXPECT_TRUE(XvfbHarness::WaitFor(
        [&] {
            QFile saved(path);
            return saved.open(QIODevice::ReadOnly) && saved.readAll() == tidied;
        },
        std::chrono::seconds(10)));
    // Drag show paints it black on white first, so that the yellow comes from this Show.
    ASSERT_TRUE(PressUntil("Drag show", [&] { return !yellow(); }));
    ASSERT_TRUE(PressUntil("Show", yellow));
    const QImage after = shown();
    harness.SaveScreenshot(harness.Screenshot().copy(frame),
                           QStringLiteral("tidy-joins-after.png"));
    EXPECT_EQ(after, before);
}
