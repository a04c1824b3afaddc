/*
 * Runs the built program's convert command as a separate process on pictures made for the test,
 * and judges it by exit code, console text and the files it leaves. The fixture first fills a
 * fresh temporary folder with settings, a good photo, a truncated one and a text posing as a
 * picture. Each test then passes names relative to that folder, and reads results back from it as
 * text lines or as an image.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    // Stays -1 for a run that crashed, so it can't be mistaken for the codes 0, 1 and 2 the tests
    // expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

class PictureConvert : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Nick Alpha in #chan: 512 bytes less ":Alpha!" a user of 10, "@" a host of 63,
        // " PRIVMSG #chan :" and CR LF leave 413 for a line.
        Put("Tintrow.set", "Alpha\r\nBeta\r\n#chan\r\n");
        QImage photo(160, 120, QImage::Format_ARGB32);
        // Hue must stay below 360, hence the modulo: the far corner gives 159 * 2 + 119 = 437,
        // which wraps to 77. Brightness runs from 90 to 209.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                photo.setPixelColor(x, y, QColor::fromHsv((x * 2 + y) % 360, 180, 90 + y));
        ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("photo.png"))));
        QFile png(dir.filePath(QStringLiteral("photo.png")));
        ASSERT_TRUE(png.open(QIODevice::ReadOnly));
        // 300 bytes keep the PNG signature and header, so the file is still recognised as a
        // picture but its data ends early. words.png fails sooner, at recognition.
        Put("cut.png", png.readAll().left(300));
        Put("words.png", "This is a note, not a picture.\n");
    }

    void Put(const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope, so the bytes are on disk before a process
        // is started.
        file.write(bytes);
    }

    Outcome Convert(QStringList arguments) {
        arguments.prepend(QStringLiteral("convert"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these variables the child can't lean on the desktop or Qt platform of whoever
        // runs the tests.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(TINTROW_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        Outcome run;
        // QProcess gives a meaningful exit code only after a normal exit.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }

    // Splitting at LF leaves a CR on its line, and a file that ends in a newline yields an extra
    // empty last element.
    QByteArrayList LinesOf(const char* name) const {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll().split('\n');
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PictureConvert, APictureBecomesArtOfTheWidthAndFitsALineWhenAsked) {
    const Outcome run = Convert({"photo.png", "art.txt", "--width", "40", "--half-blocks",
                                 "--palette", "99", "--dither", "ordered"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 160 x 120 at 40 columns: 15 rows of cells of 8 by 16 pixels, 16 of cells of 8 by 15, as
    // the console's font has them.
    const QByteArrayList lines = LinesOf("art.txt");
    // 40 columns of 8 pixels are 320 wide, so the 4:3 photo is 240 high: 240 / 16 = 15 rows, or
    // 240 / 15 = 16.
    EXPECT_GE(lines.size(), 15);
    EXPECT_LE(lines.size(), 16);
    // UTF-8 for the upper half block U+2580 and the lower one U+2584; either may stand in the
    // first row.
    EXPECT_TRUE(lines.front().contains("\xE2\x96\x80") || lines.front().contains("\xE2\x96\x84"));

    // 200 half blocks of three bytes would take 600 bytes before any colour code, so the limit of
    // 413 has to shorten the rows.
    const Outcome fit = Convert(
        {"photo.png", "fit.txt", "--width", "200", "--half-blocks", "--palette", "99", "--fit"});
    ASSERT_EQ(fit.exitCode, 0) << fit.err;
    for (QByteArray line : LinesOf("fit.txt")) {
        // The 413 already leaves out CR LF, so a CR left by the split must not count.
        line.chop(line.endsWith('\r') ? 1 : 0);
        EXPECT_LE(line.size(), 413);
    }
    // Without a form of blocks, each cell is a pixel: a blank on its background.
    const Outcome whole = Convert({"photo.png", "whole.txt", "--width", "40"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    for (const QByteArray& line : LinesOf("whole.txt"))
        EXPECT_FALSE(line.contains("\xE2\x96")) << line.toStdString();
    const Outcome shown = Convert({"photo.png", "shown.png", "--width", "40", "--quarter-blocks"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // A file that fails to load gives a null image of width 0, which the first comparison below
    // also rejects.
    const QImage picture(dir.filePath(QStringLiteral("shown.png")));
    // The art alone, 40 cells by 15, with no nick before it.
    EXPECT_GT(picture.width(), picture.height());
    EXPECT_LT(picture.width(), 40 * 16);
}

TEST_F(PictureConvert, BadPicturesAreNamedWithTheReasonAndNothingIsWritten) {
    // The good photo comes last, so it is converted only if the two failures before it don't end
    // the run.
    const Outcome run =
        Convert({"cut.png", "words.png", "photo.png", "out", "--to", "txt", "--half-blocks"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cut.png: is damaged or cut short"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("words.png: is not a picture"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("1 of 3 converted, 0 with lines left out, 2 failed"), std::string::npos)
        << run.out;
    // The exact list also rules out an empty or partial file left for either bad picture.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("photo.txt")});
}

TEST_F(PictureConvert, PictureOptionsThatCannotGoTogetherAreUsageErrors) {
    const std::vector<QStringList> cases{
        {"photo.png", "a.txt", "--palette", "99", "--rules", "classic"},
        {"photo.png", "a.txt", "--palette", "3,120"},
        {"photo.png", "a.txt", "--dither", "random"},
        {"photo.png", "a.txt", "--contrast", "150"},
    };
    for (const QStringList& arguments : cases) {
        const Outcome run = Convert(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
    }
    // These options are valid together; it is the block characters that the encoding lacks, so the
    // run fails with 1 and not with the usage code 2.
    const Outcome halfIn1252 =
        Convert({"photo.png", "a.txt", "--half-blocks", "--encoding", "windows-1252"});
    EXPECT_EQ(halfIn1252.exitCode, 1);
    EXPECT_NE(halfIn1252.err.find("not in Windows-1252"), std::string::npos) << halfIn1252.err;
    // Every run in this test names a.txt, so this covers the usage errors above as well.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
}
