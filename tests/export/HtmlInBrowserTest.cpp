// The HTML page as a real browser draws it, against the PNG of the same art.
#include "export/ExportCommand.h"
#include "export/PreviewRenderer.h"
#include "model/LineListDocument.h"
#include "tests/support/SampleIdentity.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QColor Red(255, 0, 0);

bool NearlyRed(QColor color) {
    return color.red() > 240 && color.green() < 16 && color.blue() < 16;
}

// The bounds of the red pixels.
QRect RedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == Red)
                area |= QRect(x, y, 1, 1);
    return area;
}

// Pixels inside the red area that are not red: the seams between rows and cells. The area's edge
// is left out, where a browser blends the block into the page at a zoom that puts it between
// pixels.
int SeamPixels(const QImage& image) {
    const QRect inside = RedArea(image).adjusted(2, 2, -2, -2);
    int seams = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            seams += !NearlyRed(image.pixelColor(x, y));
    return seams;
}

} // namespace

// Twenty rows of red full blocks on red: the PNG is one red rectangle, and the browser must show
// the page so at the usual zoom levels, without a hairline between rows or cells.
TEST(HtmlInBrowser, RowsOfBlocksMeetWithoutSeamsAsInThePicture) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh test installs it)";
    LineListDocument document;
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += "\x03"
                "4,4";
        for (int j = 0; j < 40; ++j)
            text += "\xE2\x96\x88";
        text += "\r\n";
    }
    document.SetText(text);
    document.SetEncoding(TextEncoding::Utf8);
    PreviewRenderer renderer;
    ExportChoice choice;
    choice.bare = true;
    choice.format = ExportChoice::Format::Png;
    const QImage picture = QImage::fromData(
        QByteArray::fromStdString(
            ExportPreview(renderer, document, SampleIdentity(), choice, {}, "blocks").bytes),
        "PNG");
    const QRect pictured = RedArea(picture);
    ASSERT_EQ(pictured.size(), picture.size()) << "the picture is all blocks";
    EXPECT_EQ(SeamPixels(picture), 0);

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("blocks.html"));
    choice.format = ExportChoice::Format::Html;
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            ExportPreview(renderer, document, SampleIdentity(), choice, {}, "blocks").bytes));
    }
    for (const char* zoom : {"0.9", "1", "1.1", "1.25", "1.5", "1.75", "2"}) {
        SCOPED_TRACE(zoom);
        const QString shot = dir.filePath(QStringLiteral("shot-%1.png").arg(zoom));
        QProcess browser;
        browser.setProcessChannelMode(QProcess::MergedChannels);
        browser.start(chromium,
                      {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                       QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                       QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--force-device-scale-factor=") + zoom,
                       QStringLiteral("--window-size=800,800"),
                       QStringLiteral("--screenshot=") + shot,
                       QUrl::fromLocalFile(page).toString()});
        ASSERT_TRUE(browser.waitForFinished(90000));
        const QImage shown(shot);
        ASSERT_FALSE(shown.isNull()) << browser.readAll().toStdString();
        const QRect area = RedArea(shown);
        ASSERT_FALSE(area.isEmpty());
        EXPECT_EQ(SeamPixels(shown), SeamPixels(picture)) << "of " << area.width() * area.height();
        // The same shape as the picture: cells twice as tall as wide.
        const double aspect = double(area.width()) / area.height();
        const double pictureAspect = double(pictured.width()) / pictured.height();
        EXPECT_NEAR(aspect, pictureAspect, pictureAspect * 0.2);
    }
}
