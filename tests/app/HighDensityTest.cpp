// Runs with two device pixels to the pixel (QT_SCALE_FACTOR=2), as on a high-density screen:
// what the program draws itself must use them, not be drawn at one and stretched.
#include "app/AboutBox.h"
#include "app/ProgramIcon.h"
#include "console/ColorConsole.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// True when some 2 x 2 block of device pixels holds more than one colour: a picture drawn at
// one pixel and stretched has none.
bool UsesEveryDevicePixel(const QImage& image) {
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb corner = image.pixel(x, y);
            if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                image.pixel(x + 1, y + 1) != corner)
                return true;
        }
    return false;
}

} // namespace

TEST(HighDensityTest, ConsoleTextAndAboutIconAreDrawnAtDeviceResolution) {
    TColorConsole console;
    console.resize(300, 120);
    console.show();
    ASSERT_EQ(console.devicePixelRatioF(), 2.0);
    console.WriteString("Wg@ bold");
    const QImage text = console.viewport()->grab().toImage();
    EXPECT_EQ(text.width(), console.viewport()->width() * 2);
    EXPECT_TRUE(UsesEveryDevicePixel(text));

    QWidget main;
    TAboutBox box(main);
    const QImage icon = box.ProgramIcon->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_TRUE(UsesEveryDevicePixel(icon));
}
