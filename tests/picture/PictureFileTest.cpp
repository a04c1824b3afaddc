/*
 * Makes pictures in memory and checks what ReadPicture, given a path, and ReadPictureBytes, given
 * encoded bytes, return for them: an image, or a null image with the reason in problem. Noise
 * supplies the pixels and Encoded turns them into the bytes of a file, while JpegClaiming and
 * BmpHeaderOf write headers that promise more pixels than follow. The first test goes through
 * files in a temporary folder; the second mostly skips the disk.
 */
#include "picture/PictureFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>

namespace {

// The buffer writes straight into bytes, so no file is needed. A quality of -1 leaves the choice
// to Qt.
QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage Noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run. Noise hardly compresses, so a file cut to
    // half its length really loses picture data.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// A JPEG whose header gives a size larger than its data holds.
QByteArray JpegClaiming(int width, int height) {
    QByteArray bytes = Encoded(Noise(64, 64), "JPEG", 90);
    // FF C0 opens the baseline frame header. Two length bytes and one precision byte follow it,
    // which puts the height at +5 and the width at +7, both big-endian: 480 becomes 01 E0 and 640
    // becomes 02 80.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    qToBigEndian<quint16>(static_cast<quint16>(height), bytes.data() + frame + 5);
    qToBigEndian<quint16>(static_cast<quint16>(width), bytes.data() + frame + 7);
    return bytes;
}

// The headers of a 24-bit BMP of this size, and no pixels.
QByteArray BmpHeaderOf(qint32 width, qint32 height) {
    // The file header takes 14 bytes and the info header 40. Fields not set below stay zero, among
    // them the compression field, where zero means plain pixels.
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // For 12000 × 12000 this is 432,000,000 bytes, which fits 32 bits. Rows get no padding here,
    // which is exact only when three times the width is a multiple of four.
    const quint32 data = static_cast<quint32>(width) * 3u * static_cast<quint32>(height);
    qToLittleEndian<quint32>(54u + data, bytes.data() + 2);
    qToLittleEndian<quint32>(54u, bytes.data() + 10);
    qToLittleEndian<quint32>(40u, bytes.data() + 14);
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    qToLittleEndian<quint16>(1u, bytes.data() + 26);
    qToLittleEndian<quint16>(24u, bytes.data() + 28);
    return bytes;
}

} // namespace

TEST(PictureFile, BadPicturesGiveAReasonAndNoImage) {
    const QByteArray png = Encoded(Noise(64, 64), "PNG");
    const QByteArray jpeg = Encoded(Noise(64, 64), "JPEG", 90);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const std::array cases{
        Case{"truncated.png", png.left(png.size() / 2), "damaged"},
        Case{"truncated.jpg", jpeg.left(jpeg.size() * 2 / 3), "cut short"},
        Case{"wrong-size.jpg", JpegClaiming(640, 480), "cut short"},
        Case{"text.png", QByteArray("Not a picture at all, just words.\n"), "not a picture"},
        Case{"empty.png", QByteArray(), "not a picture"},
        Case{"huge.bmp", BmpHeaderOf(12000, 12000), "12000 × 12000 pixels"},
    };
    const QTemporaryDir folder;
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the bytes, so that ReadPicture finds the whole case on the disk.
        file.close();
        const ReadPictureResult read = ReadPicture(path);
        EXPECT_TRUE(read.image.isNull()) << c.name;
        EXPECT_NE(read.problem.find(c.reason), std::string::npos) << c.name << ": " << read.problem;
    }
    EXPECT_NE(ReadPicture(folder.filePath(QStringLiteral("missing.png"))).problem.find("exist"),
              std::string::npos);
    EXPECT_NE(ReadPicture(folder.path()).problem.find("folder"), std::string::npos);
}

TEST(PictureFile, LargePicturesAreDecodedSmallAndOddShapesWhole) {
    struct Case {
        QImage image;
        const char* format;
        int largestSide;
        QSize read;
    };
    // A side over the limit scales both: 1200 to 300 is a quarter, so 600 becomes 150. For 65535 ×
    // 1 the height would round to nothing, yet one row must remain. Pictures within the limit are
    // not enlarged.
    const std::array cases{
        Case{Noise(1200, 600), "JPEG", 300, {300, 150}},
        Case{Noise(1200, 600), "PNG", 300, {300, 150}},
        Case{Noise(65535, 1), "PNG", 4096, {4096, 1}},
        Case{Noise(1, 1), "PNG", 4096, {1, 1}},
        Case{Noise(40, 30), "BMP", 4096, {40, 30}},
    };
    for (const Case& c : cases) {
        const ReadPictureResult read = ReadPictureBytes(Encoded(c.image, c.format), c.largestSide);
        EXPECT_TRUE(read.problem.empty()) << c.format << ": " << read.problem;
        EXPECT_EQ(read.image.size(), c.read) << c.format << " " << c.image.width();
        // One pixel format comes out whatever the encoding, even from a JPEG, which has no alpha.
        EXPECT_EQ(read.image.format(), QImage::Format_ARGB32);
    }
    // Art of few columns needs few pixels across: the picture is decoded no wider.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.jpg"));
    ASSERT_TRUE(Noise(1600, 400).save(path, "JPEG"));
    // The width limit of 200 decides here, not the side limit of 4096: 1600 / 8 is 200, and 400 /
    // 8 is 50.
    EXPECT_EQ(ReadPicture(path, 4096, 200).image.size(), QSize(200, 50));
}
