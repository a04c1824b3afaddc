#include "tests/e2e/Journey.h"
#include "tests/support/ConsoleCells.h"

#include <QImage>
#include <fstream>

namespace {

// The colour of the preview notice, and of the last line's blocks.
const QColor NoticeTint(0xff, 0xf4, 0xc2);
const QColor LastLineGreen(0, 255, 0);
constexpr int ArtLines = 216;
constexpr int EmptyLine = 120;

// Art as it comes: LF line ends, full and half blocks, shades and runs of colour, an empty line
// inside, and a last line of green blocks to find at the foot of the preview.
std::string ArtBytes() {
    const char* blocks[] = {"\xE2\x96\x88", "\xE2\x96\x80", "\xE2\x96\x84", "\xE2\x96\x91",
                            "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x96\x8C", "\xE2\x96\x90"};
    std::string art;
    for (int line = 1; line < ArtLines; ++line) {
        if (line == EmptyLine) {
            art += '\n';
            continue;
        }
        for (int run = 0; run < 6; ++run) {
            art += "\x03" + std::to_string((line + run) % 16) + "," +
                   std::to_string((line * 3 + run) % 16);
            for (int i = 0; i < 8; ++i)
                art += blocks[(line + run + i) % 8];
        }
        art += "\x0F " + std::to_string(line) + '\n';
    }
    art += "\x03"
           "9,9";
    for (int i = 0; i < 40; ++i)
        art += blocks[0];
    return art + "\x0F end\n";
}

class ArtJourney : public Journey {
protected:
    QImage Shot() { return harness.Screenshot(); }
    // The top of the preview notice in the client area, or -1 while it is hidden.
    int NoticeTop(const QImage& shot) const {
        for (int y = ConsoleTop - 20; y < ConsoleTop + 40; ++y)
            if (shot.pixelColor(At(20, y)) == NoticeTint)
                return y;
        return -1;
    }
    // The notice's way out: the first button along its first row, the first run across it that
    // is wider than any glyph of the message and lies between two pixels of the notice.
    QPoint NoticeAction(const QImage& shot) const {
        const int y = NoticeTop(shot) + 12;
        int runStart = -1;
        for (int x = 1; x < 640; ++x) {
            const bool tint = shot.pixelColor(At(x, y)) == NoticeTint;
            const bool tintBefore = shot.pixelColor(At(x - 1, y)) == NoticeTint;
            if (!tint && tintBefore)
                runStart = x;
            if (tint && !tintBefore && runStart >= 0 && x - runStart > 40)
                return At((runStart + x) / 2, y);
        }
        return {};
    }
    bool GreenInPreview(const QImage& shot) const {
        for (int y = ConsoleTop; y < 370; y += 2)
            if (shot.pixelColor(At(ConsoleCellX(12), y)) == LastLineGreen)
                return true;
        return false;
    }
    // File > Export preview, the format picked by its key, then the Save dialog.
    bool Export(const char* formatKey, const QString& path) {
        QString dialog;
        for (int attempt = 0; attempt < 3 && dialog.isEmpty(); ++attempt) {
            FileMenuItem(8);
            dialog =
                harness.WaitForWindow(QStringLiteral("Export preview"), std::chrono::seconds(4));
        }
        if (dialog.isEmpty())
            return false;
        harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
        // A dialog that has just shown may miss the first key; a format picked again stays picked.
        for (int i = 0; i < 3; ++i) {
            XvfbHarness::WaitFor([&] { return !harness.InputFree(); },
                                 std::chrono::milliseconds(300));
            harness.Key(QString::fromLatin1(formatKey));
        }
        harness.Key(QStringLiteral("Return"));
        return AnswerFileDialog(QStringLiteral("Save"), path, [&](const auto& shown) {
            return XvfbHarness::WaitFor(shown, std::chrono::seconds(8));
        });
    }
    static std::string Bytes(const QString& path) { return WaitForFile(path); }
};

} // namespace

// A piece of 216 lines with an empty line inside: Show stops at the empty line and the notice
// offers the whole file as art; as art every line is shown down to the last, exported, and
// written to a /play file that reads back and saves to the same bytes.
TEST_F(ArtJourney, AWholePieceIsShownExportedAndSavedAsArt) {
    const QString path = InWorkDir(QStringLiteral("piece.txt"));
    std::ofstream(path.toStdString(), std::ios::binary) << ArtBytes();
    ASSERT_TRUE(AnswerFileDialog("Open", path));
    ASSERT_TRUE(PressUntil("Show", [&] { return NoticeTop(Shot()) >= 0; }));
    QImage shot = Shot();
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("art-notice.png"));
    const QPoint action = NoticeAction(shot);
    ASSERT_FALSE(action.isNull()) << "the notice's button was not found";
    ASSERT_TRUE(ClickUntil(action, [&] { return NoticeTop(Shot()) < 0; }));

    // As art every line is there: from the first, the console's own keys scroll to the last.
    Click(300, ConsoleTop + 40);
    harness.Key(QStringLiteral("ctrl+Home"));
    ASSERT_TRUE(
        XvfbHarness::WaitFor([&] { return !GreenInPreview(Shot()); }, std::chrono::seconds(10)));
    harness.SaveScreenshot(Shot().copy(frame), QStringLiteral("art-first-line.png"));
    // A page at a time, down to the last line.
    bool reached = false;
    for (int page = 0; page < 30 && !reached; ++page) {
        harness.Key(QStringLiteral("Next"));
        reached = XvfbHarness::WaitFor([&] { return GreenInPreview(Shot()); },
                                       std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(reached) << "the last line did not come into view";
    harness.SaveScreenshot(Shot().copy(frame), QStringLiteral("art-last-line.png"));

    // Exported as a channel shows art: a row for every line, the empty one included.
    const QString html = InWorkDir(QStringLiteral("piece.html"));
    ASSERT_TRUE(Export("alt+h", html));
    const std::string page = Bytes(html);
    EXPECT_EQ(Count(page, "&lt;XXXXXX&gt;"), static_cast<std::size_t>(ArtLines)) << page.size();
    EXPECT_NE(page.find(" 215</span>"), std::string::npos);
    EXPECT_NE(page.find(" end</span>"), std::string::npos);
    const QString png = InWorkDir(QStringLiteral("piece.png"));
    ASSERT_TRUE(Export("alt+p", png));
    ASSERT_NE(Bytes(png), "");
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.height() % ArtLines, 0) << picture.height();
    const int cellHeight = picture.height() / ArtLines;
    EXPECT_EQ(picture.pixelColor(12 * 8 + 2, picture.height() - cellHeight / 2), LastLineGreen);

    // A /play file of art, opened and saved again: the same bytes.
    const QString mcp = InWorkDir(QStringLiteral("piece.mcp"));
    ASSERT_TRUE(AnswerFileDialog("Save", mcp));
    const std::string first = Bytes(mcp);
    EXPECT_EQ(Count(first, "/say "), static_cast<std::size_t>(ArtLines));
    ASSERT_TRUE(AnswerFileDialog("Open", mcp));
    // An opened file is a popup until the user says otherwise: Edit > Kind > Art.
    FromFileMenu({QStringLiteral("Right"), QStringLiteral("k"), QStringLiteral("a")});
    const QString again = InWorkDir(QStringLiteral("again.mcp"));
    ASSERT_TRUE(AnswerFileDialog("Save", again));
    EXPECT_EQ(Bytes(again), first);
}
