#include "tests/e2e/Journey.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QThread>

namespace {

// Under the Modern rules in light grey on black, as most clients show a channel today, with the
// nick "artist" in #ircart: 512 bytes less ":artist!" a user of 10, "@" a host of 63,
// " PRIVMSG #ircart :" and CR LF leave 410 for a line.
class PictureJourney : public Journey {
protected:
    static constexpr int Room = 410;

    void SetUp() override {
        QSettings preferences(harness.WorkDir() + QStringLiteral("/config/Tintrow/Tintrow.conf"),
                              QSettings::IniFormat);
        preferences.setValue(QStringLiteral("preview/rules"), QStringLiteral("modern"));
        preferences.setValue(QStringLiteral("preview/defaultColours"),
                             QStringLiteral("#c0c0c0,#000000"));
        preferences.sync();
        QFile identity(InWorkDir(QStringLiteral("Tintrow.set")));
        ASSERT_TRUE(identity.open(QIODevice::WriteOnly));
        identity.write("artist\r\nfriend\r\n#ircart\r\n");
        identity.close();
        Journey::SetUp();
    }

    // A photograph's worth of shades: a sky, a sun and hills.
    static QImage Photo() {
        QImage photo(480, 320, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, 200);
        sky.setColorAt(0, QColor(30, 60, 160));
        sky.setColorAt(1, QColor(250, 180, 120));
        painter.fillRect(photo.rect(), sky);
        painter.setBrush(QColor(255, 230, 90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(340, 120), 50, 50);
        painter.setBrush(QColor(40, 110, 50));
        painter.drawEllipse(QPoint(120, 360), 260, 150);
        painter.setBrush(QColor(70, 140, 60));
        painter.drawEllipse(QPoint(420, 380), 220, 130);
        return photo;
    }
};

} // namespace

// A photo at 80 columns in half blocks and the 99 colours, fitted to one IRC message a line,
// drawn on in the Draw view and saved: every line of the file fits.
TEST_F(PictureJourney, APhotoBecomesArtWhoseEveryLineFits) {
    const QString photo = InWorkDir(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(Photo().save(photo, "JPEG", 90));
    ASSERT_TRUE(AnswerFileDialog(QStringLiteral("Import picture"), photo,
                                 [&](const std::function<bool()>& shown) {
                                     for (int attempt = 0; attempt < 3; ++attempt) {
                                         FileMenuItem(5);
                                         if (XvfbHarness::WaitFor(shown, std::chrono::seconds(4)))
                                             return true;
                                     }
                                     return false;
                                 }));
    const QString title = QStringLiteral("Import picture - photo.jpg");
    const QString dialog = harness.WaitForWindow(title);
    ASSERT_FALSE(dialog.isEmpty());
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    harness.Key(QStringLiteral("alt+f"));
    // The preview is made again a moment after the change.
    QThread::msleep(1500);
    harness.SaveScreenshot(harness.Screenshot().copy(harness.WindowGeometry(dialog)),
                           QStringLiteral("picture-import.png"));
    harness.Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntilGone(title));
    QThread::msleep(1000);
    harness.SaveScreenshot(harness.Screenshot().copy(harness.WindowGeometry(window)),
                           QStringLiteral("picture-art.png"));

    // A dot with the pencil in the first cell of the canvas, which has the keys.
    harness.Key(QStringLiteral("ctrl+Home"));
    harness.Key(QStringLiteral("space"));
    const QString path = InWorkDir(QStringLiteral("photo.txt"));
    ASSERT_TRUE(AnswerSaveAs(path));
    const std::string saved = WaitForFile(path);
    int lines = 0;
    std::size_t from = 0;
    while (from <= saved.size()) {
        const std::size_t end = std::min(saved.find("\r\n", from), saved.size());
        EXPECT_LE(end - from, static_cast<std::size_t>(Room)) << "line " << lines + 1;
        ++lines;
        from = end + 2;
    }
    EXPECT_GT(lines, 20);
    // Half blocks in UTF-8 and the colours past the sixteen.
    EXPECT_NE(saved.find("\xE2\x96\x80"), std::string::npos);
    EXPECT_NE(saved.find('#'), std::string::npos) << "the pencil's dot";
}
