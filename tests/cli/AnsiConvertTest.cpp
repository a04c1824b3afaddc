/*
 * Converts small CP437 ANSI pictures in process, through ParseCommandLine and RunConvert, and
 * checks the bytes and messages that come out. A test writes its input into the fixture's
 * temporary folder with Put, runs Convert and reads the result with Contents. SetUp has to write
 * the identity file first, because Convert names it in its arguments. A run replaces the caller's
 * message string, so what is checked there belongs to the latest run alone.
 */
#include "ansi/Sauce.h"
#include "cli/CommandLine.h"
#include "cli/Converter.h"
#include "tests/support/CrLfLines.h"
#include "tools/IrcLineRoom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AnsiConvert : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Put("Tintrow.set", "Alpha\r\nBeta\r\n#chan\r\n");
    }
    std::string In(const char* name) const { return dir.filePath(name).toStdString(); }
    void Put(const char* name, const std::string& bytes) const {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string Contents(const char* name) const {
        QFile file(dir.filePath(name));
        // A file that cannot be opened gives a marker, so that it is not taken for an empty
        // output.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    // Runs "tintrow convert" with the arguments; the messages on standard error come back.
    int Convert(std::vector<std::string> arguments, std::string& messages) {
        arguments.insert(arguments.begin(), "convert");
        // The identity goes in behind the test's own arguments. Being an option with its value, it
        // does not shift which name is the input and which the output.
        arguments.push_back("--identity");
        arguments.push_back(In("Tintrow.set"));
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.error, "");
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* err = open_memstream(&text, &size);
        std::FILE* out = std::fopen("/dev/null", "w");
        const int status = RunConvert(line.convert, out, err, false);
        std::fclose(out);
        // open_memstream sets the pointer and the size only at a flush or a close, so the stream
        // is closed before they are read. The buffer is then the caller's to free.
        std::fclose(err);
        messages.assign(text, size);
        std::free(text);
        return status;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AnsiConvert, AnsiArtInputsBecomeUtf8ArtInEitherRules) {
    Put("art.ans", "\x1b[1;31;44m\xDB\xDF\x1b[0m \x1b[38;2;0;0;116mx\r\n\x1b[32m\xB0");
    std::string messages;
    ASSERT_EQ(Convert({In("art.ans"), In("classic.txt")}, messages), 0) << messages;
    // Bold lifts the red of 31 to colour 4, and the background 44 is colour 2. The space shares
    // the code of the x after it, since a text colour does not show on a space.
    EXPECT_EQ(Contents("classic.txt"), "\x03"
                                       "4,2█▀\x03"
                                       "2,1 x\r\n\x03"
                                       "3,1░");
    ASSERT_EQ(Convert({In("art.ans"), In("modern.txt"), "--rules", "modern"}, messages), 0);
    EXPECT_EQ(Contents("modern.txt"), "\x03"
                                      "4,2█▀\x03"
                                      "36,1 x\r\n\x03"
                                      "3,1░");
    EXPECT_EQ(messages, "");
}

TEST_F(AnsiConvert, FitKeepsEachLineWithinOneMessageAndNamesTheLinesCut) {
    // The text colour changes at each cell and the background at every second one (30;40, 31;40,
    // 32;41), so neighbours can hardly share a code and the row grows long.
    std::string art;
    for (int i = 0; i < 200; ++i)
        art += "\x1b[" + std::to_string(30 + i % 8) + ";" + std::to_string(40 + i / 2 % 8) + "mx";
    art += "\x1b[0m\r\n" + std::string(600, '\xDB');
    SauceRecord record;
    // TInfo1 is the art's width in columns: the second row stays one row of 600 blocks, which take
    // 1,800 bytes in UTF-8.
    record.tinfo1 = 600;
    Put("wide.ans", art + SauceBytes(record, art.size()));
    std::string messages;
    EXPECT_EQ(Convert({In("wide.ans"), In("fit.txt"), "--fit"}, messages), ExitNotAllWhole);
    EXPECT_NE(messages.find("wide.ans: line 2 was cut to fit one IRC message\n"), std::string::npos)
        << messages;
    const int room = IrcLineRoom("Alpha", "#chan");
    for (const std::string& line : CrLfLines(Contents("fit.txt")))
        EXPECT_LE(line.size(), std::size_t(room));

    EXPECT_EQ(Convert({In("wide.ans"), In("whole.txt")}, messages), 0);
    EXPECT_GT(CrLfLines(Contents("whole.txt"))[0].size(), std::size_t(room));
}

// Saved as .ans again, the art keeps its record and reads back as the same art.
TEST_F(AnsiConvert, Cp437AnsOutputKeepsTheRecord) {
    const std::string art = "\x1b[0;5;1;33;41m\xDC\xDC\x1b[0m ok";
    SauceRecord record;
    record.title = "Kept";
    record.author = "artist";
    record.group = "crew";
    // Flag 1 makes blink a bright background: 5 with 41 becomes colour 4 in first.txt. Had the
    // saved record lost the flag, again.txt would differ there.
    record.flags = 1;
    record.comments = {"a comment"};
    Put("in.ans", art + SauceBytes(record, art.size()));
    std::string messages;
    ASSERT_EQ(Convert({In("in.ans"), In("out.ans"), "--cp437"}, messages), 0) << messages;
    const std::string saved = Contents("out.ans");
    const SaucedFile file = SplitSauce(saved);
    ASSERT_TRUE(file.sauce);
    EXPECT_EQ(file.sauce->title, "Kept");
    EXPECT_EQ(file.sauce->group, "crew");
    EXPECT_EQ(file.sauce->comments, std::vector<std::string>{"a comment"});
    ASSERT_EQ(Convert({In("in.ans"), In("first.txt")}, messages), 0);
    ASSERT_EQ(Convert({In("out.ans"), In("again.txt")}, messages), 0);
    EXPECT_EQ(Contents("again.txt"), Contents("first.txt"));
    EXPECT_EQ(Contents("first.txt"), "\x03"
                                     "8,4▄▄\x03"
                                     "15,1 ok");

    // Without --cp437 an .ans output stays the preview's terminal text.
    ASSERT_EQ(Convert({In("in.ans"), In("terminal.ans")}, messages), 0);
    EXPECT_EQ(Contents("terminal.ans").find("SAUCE00"), std::string::npos);
}

TEST_F(AnsiConvert, BadAnsiArtInputsGiveAPictureOrAMessage) {
    // The name says .ans but the bytes are UTF-8, and they come out as the same characters. Red
    // without bold is colour 5.
    Put("utf8.ans", "\x1b[31m█▀▄ ok");
    Put("binary.nfo", std::string("\x00\x01\xFF\x1b[\xFE\x1b[999999;999999H\x1b", 17));
    std::string messages;
    ASSERT_EQ(Convert({In("utf8.ans"), In("utf8.txt")}, messages), 0);
    EXPECT_EQ(Contents("utf8.txt"), "\x03"
                                    "5,1█▀▄ ok");
    ASSERT_EQ(Convert({In("binary.nfo"), In("binary.txt")}, messages), 0);
    EXPECT_NE(Contents("binary.txt"), "<missing>");
    EXPECT_EQ(Convert({In("missing.ans"), In("missing.txt")}, messages), ExitNotAllWhole);
    EXPECT_NE(messages.find("missing.ans: No such file or directory"), std::string::npos)
        << messages;
}
