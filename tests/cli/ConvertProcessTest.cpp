/*
 * Starts the built program as a process of its own and checks what a user of the shell would get:
 * the exit status, the two output streams and the files written. The fixture's temporary folder is
 * also the program's working folder, so bare names work as arguments and the identity is found in
 * Tintrow.set there. Convert puts the command's name in front and passes on to Tintrow, which
 * waits for the end and fills an Outcome. Status 0 means that all was converted whole, 1 that
 * something was not, and 2 a usage error. Some tests count the folder's files and rely on SetUp
 * writing exactly two.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Outcome {
    // Stays -1 unless the program ended normally, so a crash cannot pass for one of the statuses
    // 0, 1 or 2.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The real program, as a user starts it from a shell without a display.
Outcome Tintrow(const QStringList& arguments, const QString& folder,
                const QProcessEnvironment& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these left in, a run could reach the display of the machine or be given a Qt platform
    // from outside, and the tests would no longer show that the program manages without.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // Added after the removal, so a test's own variables win over the inherited ones. The default
    // is empty and changes nothing.
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TINTROW_EXECUTABLE), arguments);
    // The limit is in milliseconds: a program that hangs fails the test after a minute instead of
    // stopping the whole run.
    EXPECT_TRUE(process.waitForFinished(60000));
    Outcome run;
    // QProcess gives a meaningful exit code only after a normal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT leaves only this function, not the test that called it; the failure is recorded all
    // the same.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    // The marker keeps a file that was never written apart from one that was written empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ConvertProcess : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // One small popup with a colour code, a placeholder and a bold code in its first line, and
        // a space between plain words in its second. The literal is split after \x03 because the
        // hex escape would otherwise take in the digit 4.
        Put(In("art.col"), "\x03"
                           "4,1Hi $1\x02!\r\nsecond line\r\n");
        // Alpha is the nick shown in front of a line, and Beta is what $1 turns into.
        Put(In("Tintrow.set"), "Alpha\r\nBeta\r\n#chan\r\n");
    }
    QString In(const QString& name) const { return dir.filePath(name); }
    Outcome Convert(QStringList arguments) {
        arguments.prepend(QStringLiteral("convert"));
        return Tintrow(arguments, dir.path());
    }

    QTemporaryDir dir;
};

TEST_F(ConvertProcess, HelpAndVersionNeedNoDisplay) {
    const Outcome help = Tintrow({QStringLiteral("--help")}, dir.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("tintrow convert INPUT OUTPUT [options]"), std::string::npos);
    for (const char* part :
         {"--identity FILE", "--kind popup|art", "--default FG,BG",
          "go to FOLDER/a/x.EXT and FOLDER/b/y.EXT", "1  a file was not converted whole",
          "regular files of at most 512 MiB"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_EQ(help.err, "");
    const Outcome version = Tintrow({QStringLiteral("--version")}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    // The version is a string literal from the build, which the compiler joins to the text on
    // either side.
    EXPECT_EQ(version.out, "tintrow " TINTROW_VERSION "\n");
}

// A page and terminal text start no GUI: the program loads no display platform for them, as the
// dynamic loader's record of the libraries it opened shows; a picture, drawn with fonts, does.
TEST_F(ConvertProcess, OnlyAPictureStartsADisplayPlatform) {
    for (const char* name : {"page.html", "text.ans", "picture.png"}) {
        SCOPED_TRACE(name);
        // Each output gets a log name of its own, so the record of one run is not read as that of
        // another.
        const QString log = In(QStringLiteral("loaded-") + QString::fromLatin1(name));
        QProcessEnvironment record;
        record.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        record.insert(QStringLiteral("LD_DEBUG_OUTPUT"), log);
        const Outcome run = Tintrow(
            {QStringLiteral("convert"), QStringLiteral("art.col"), QString::fromLatin1(name)},
            dir.path(), record);
        ASSERT_EQ(run.exitCode, 0);
        QByteArray opened;
        // The loader adds a dot and the process number to the name it is given, hence the pattern.
        for (const QString& file : QDir(dir.path()).entryList({QFileInfo(log).fileName() + ".*"}))
            opened += Contents(dir.filePath(file));
        // Without this check an empty record would pass for the page and the terminal text, as it
        // names no platform either.
        ASSERT_FALSE(opened.isEmpty());
        // Qt keeps its display plugins in a folder called "platforms", so that part of a path
        // shows that one was opened.
        EXPECT_EQ(opened.contains("/platforms/"), QString::fromLatin1(name).endsWith(".png"));
    }
}

TEST_F(ConvertProcess, OneFileToEachFormatByTheOutputsExtension) {
    for (const char* name :
         {"out.html", "out.ans", "out.png", "out.mcp", "out.mcl", "out.pcl", "out.txt"}) {
        SCOPED_TRACE(name);
        const Outcome run = Convert({QStringLiteral("art.col"), QString::fromLatin1(name)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
    }
    // The identity comes from Tintrow.set in the working folder.
    EXPECT_TRUE(Contents(In("out.html")).contains("&lt;Alpha&gt; </span>"));
    EXPECT_TRUE(Contents(In("out.html")).contains("Hi Beta"));
    // The prefix is in the classic default colours, black on white, before the line's own code
    // takes over.
    EXPECT_TRUE(Contents(In("out.ans")).startsWith("\x1b[0;38;2;0;0;0;48;2;255;255;255m<Alpha> "));
    EXPECT_FALSE(QImage(In("out.png")).isNull());
    // The space between two plain words becomes a no-break space, while the one before $1 stays as
    // it is. It is the single byte A0 here, as the text is not UTF-8.
    EXPECT_EQ(Contents(In("out.mcp")), "/say \x03"
                                       "4,1Hi $1\x02!\r\n/say second\xA0line\r\n");
    // The pIRCh form is one line: " | " stands between the popup's lines, and there is neither a
    // command in front nor a line break at the end.
    EXPECT_EQ(Contents(In("out.pcl")), "\x03"
                                       "4,1Hi $1\x02! | second\xA0line");
    EXPECT_EQ(Contents(In("out.txt")), Contents(In("art.col")));
    // Converted files read back as Open reads them, the one-line pIRCh popup included.
    for (const char* name : {"out.mcp", "out.mcl", "out.pcl"}) {
        SCOPED_TRACE(name);
        const QString again = QStringLiteral("again-") + QString::fromLatin1(name);
        // A second pass must change nothing. If reading did not take off the "/say " again, for
        // instance, it would come out twice.
        ASSERT_EQ(Convert({QString::fromLatin1(name), again}).exitCode, 0);
        EXPECT_EQ(Contents(In(again)), Contents(In(QString::fromLatin1(name))));
    }
}

// The rules decide what the codes show; the encoding how the bytes are read, found from the
// bytes unless asked for.
TEST_F(ConvertProcess, RulesAndEncodingOptions) {
    // 1D is the italic code, which shows under the modern rules alone, and E2 96 88 is a full
    // block in UTF-8.
    Put(In("modern.col"), "\x1D"
                          "it \xE2\x96\x88\r\n");
    ASSERT_EQ(Convert({QStringLiteral("modern.col"), QStringLiteral("classic.html")}).exitCode, 0);
    ASSERT_EQ(Convert({QStringLiteral("modern.col"), QStringLiteral("modern.html"),
                       QStringLiteral("--rules"), QStringLiteral("modern")})
                  .exitCode,
              0);
    ASSERT_EQ(Convert({QStringLiteral("modern.col"), QStringLiteral("cp.html"),
                       QStringLiteral("--encoding"), QStringLiteral("windows-1252")})
                  .exitCode,
              0);
    EXPECT_FALSE(Contents(In("classic.html")).contains("font-style:italic"));
    EXPECT_TRUE(Contents(In("modern.html")).contains("font-style:italic"));
    EXPECT_TRUE(Contents(In("classic.html")).contains("it \xE2\x96\x88"));
    // Read as Windows-1252 the block's three bytes are three characters, U+00E2, U+2013 and
    // U+02C6, and the page holds each of them in UTF-8.
    EXPECT_TRUE(Contents(In("cp.html")).contains("it \xC3\xA2\xE2\x80\x93\xCB\x86"));
    ASSERT_EQ(Convert({QStringLiteral("modern.col"), QStringLiteral("modern.mcp")}).exitCode, 0);
    // The italic code is kept although the default classic rules show nothing for it. The no-break
    // space is two bytes here because this text is UTF-8.
    EXPECT_EQ(Contents(In("modern.mcp")), "/say \x1Dit\xC2\xA0\xE2\x96\x88\r\n");
}

// The default colours of the Modern rules: what a line without codes, after a reset and in
// colour 99 shows, in each export.
TEST_F(ConvertProcess, DefaultColoursOption) {
    // Three ways to the default colours in one line: no code yet, a reset after red, and colour 99
    // for both text and background.
    Put(In("plain.txt"), "no code \x03"
                         "4red\x0freset \x03"
                         "99,99default\r\n");
    for (const char* name : {"dark.html", "dark.ans", "dark.png"}) {
        SCOPED_TRACE(name);
        const Outcome run = Convert({QStringLiteral("plain.txt"), QString::fromLatin1(name),
                                     QStringLiteral("--rules"), QStringLiteral("modern"),
                                     QStringLiteral("--default"), QStringLiteral("15,#000000")});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
    }
    const QByteArray html = Contents(In("dark.html"));
    EXPECT_TRUE(html.contains("<body style=\"background-color:#000000\">"));
    EXPECT_TRUE(html.contains("color:#c0c0c0;background-color:#000000\">&lt;Alpha&gt; no code "));
    // The text after the reset and the text in colour 99 share one span, which shows that both
    // came to the same colours. Index 15 is #c0c0c0, the 192,192,192 of the terminal text below.
    EXPECT_TRUE(html.contains("color:#c0c0c0;background-color:#000000\">reset default</span>"));
    // White is the background when no default is given, so a single trace of it would mean a place
    // that missed the option.
    EXPECT_FALSE(html.contains("#ffffff"));
    EXPECT_TRUE(
        Contents(In("dark.ans")).startsWith("\x1b[0;38;2;192;192;192;48;2;0;0;0m<Alpha> no code "));
    const QImage picture(In("dark.png"));
    ASSERT_FALSE(picture.isNull());
    // The top right corner lies beyond the end of the short line, so it shows whether the default
    // also fills the part of the picture without text.
    EXPECT_EQ(picture.pixel(picture.width() - 1, 0), qRgb(0, 0, 0));
    // Colour 99 means the default itself and so cannot define it; the range for --default ends at
    // 98.
    const Outcome bad = Convert({QStringLiteral("plain.txt"), QStringLiteral("bad.html"),
                                 QStringLiteral("--rules=modern"), QStringLiteral("--default"),
                                 QStringLiteral("99,1")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "tintrow: --default takes two colours FG,BG, each a number from 0 to 98 "
                       "or #RRGGBB, such as 15,1 or #c0c0c0,#000000, not \"99,1\"\n"
                       "Try 'tintrow --help' for more.\n");
    EXPECT_FALSE(QFile::exists(In("bad.html")));
}

// What is said about an input's bytes is what is done with them.
TEST_F(ConvertProcess, BytesAreReadAsSaidAndRawOutputsKeepThem) {
    const QByteArray block = "\xE2\x96\x88";
    const QByteArray broken = block.repeated(40) + "\r\ncut \xE2\x96\r\n";
    Put(In("broken.txt"), broken);
    const Outcome page = Convert({QStringLiteral("broken.txt"), QStringLiteral("broken.html")});
    EXPECT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.err,
              "tintrow: broken.txt: line 2 holds bytes that are not UTF-8; they show as U+FFFD\n");
    EXPECT_TRUE(Contents(In("broken.html")).contains(block.repeated(40)));
    // The same bytes give another message here, because a raw output copies them where the page
    // had to replace them.
    const Outcome raw = Convert({QStringLiteral("broken.txt"), QStringLiteral("again.txt")});
    EXPECT_EQ(raw.err, "tintrow: broken.txt: line 2 holds bytes that are not UTF-8; they are kept "
                       "as they are\n");
    EXPECT_EQ(Contents(In("again.txt")), broken);

    // A byte-order mark stays in a raw output however the text is read.
    const QByteArray marked = "\xEF\xBB\xBFx " + block + "\r\n";
    Put(In("bom.txt"), marked);
    const Outcome bom = Convert({QStringLiteral("bom.txt"), QStringLiteral("bom-out.txt"),
                                 QStringLiteral("--encoding"), QStringLiteral("windows-1252")});
    EXPECT_EQ(bom.exitCode, 0);
    EXPECT_EQ(bom.err, "");
    EXPECT_EQ(Contents(In("bom-out.txt")), marked);

    // UTF-16 is read as UTF-16 whatever the option says, and the message says so.
    Put(In("wide.txt"), QByteArray("\xFF\xFE"
                                   "A\0\x88\x25\r\0\n\0",
                                   10));
    // The bytes FF FE mark little-endian UTF-16, in which 88 25 is U+2588, the full block. The
    // option asks for something else, yet this is only a notice and the status stays 0.
    const Outcome wide = Convert({QStringLiteral("wide.txt"), QStringLiteral("wide.html"),
                                  QStringLiteral("--encoding"), QStringLiteral("windows-1252")});
    EXPECT_EQ(wide.exitCode, 0);
    EXPECT_EQ(wide.err, "tintrow: wide.txt: is UTF-16 text: it is converted to UTF-8, and "
                        "--encoding windows-1252 does not apply to it\n");
    EXPECT_TRUE(Contents(In("wide.html")).contains("A" + block));
}

TEST_F(ConvertProcess, IdentityBareWidthAndScaleOptions) {
    Put(In("other.set"), "Gamma\r\nDelta\r\n#room\r\n");
    ASSERT_EQ(Convert({QStringLiteral("art.col"), QStringLiteral("a.ans"), QStringLiteral("--bare"),
                       QStringLiteral("--identity"), QStringLiteral("other.set")})
                  .exitCode,
              0);
    const QByteArray ansi = Contents(In("a.ans"));
    EXPECT_FALSE(ansi.contains("<Gamma>"));
    // Without the prefix the output starts with the line's own colours, red on black, and $1 now
    // comes from the second line of other.set.
    EXPECT_TRUE(ansi.startsWith("\x1b[0;38;2;255;0;0;48;2;0;0;0mHi Delta"));
    // Art 80 columns wide wraps in a channel of 80 behind the nick prefix, not in one of 100.
    Put(In("wide.col"), QByteArray(80, 'x') + "\r\n");
    // The prefix "<Alpha> " takes 8 columns, which makes 88 with the text: too many for the
    // default 80, but within 100. An unbroken run of 80 x therefore appears only in the wider
    // output.
    ASSERT_EQ(Convert({QStringLiteral("wide.col"), QStringLiteral("80.ans")}).exitCode, 0);
    ASSERT_EQ(Convert({QStringLiteral("wide.col"), QStringLiteral("100.ans"),
                       QStringLiteral("--width"), QStringLiteral("100")})
                  .exitCode,
              0);
    EXPECT_FALSE(Contents(In("80.ans")).contains(QByteArray(80, 'x')));
    EXPECT_TRUE(Contents(In("100.ans")).contains("<Alpha> " + QByteArray(80, 'x')));
    ASSERT_EQ(Convert({QStringLiteral("art.col"), QStringLiteral("1.png")}).exitCode, 0);
    ASSERT_EQ(Convert({QStringLiteral("art.col"), QStringLiteral("2.png"),
                       QStringLiteral("--scale"), QStringLiteral("2")})
                  .exitCode,
              0);
    // The size is compared as a whole, so both the width and the height have to double.
    EXPECT_EQ(QImage(In("2.png")).size(), QImage(In("1.png")).size() * 2);
}

// A popup's exports end at its first empty line and say how to keep the rest; art and the art
// alone keep every line, the empty one a row of its own.
TEST_F(ConvertProcess, KindArtAndBareKeepEveryLine) {
    Put(In("gap.txt"), "before\n\nafter the empty line\n");
    const struct {
        QStringList options;
        int exitCode;
        const char* err;
        const char* ansi;
    } cases[] = {
        {{},
         1,
         "tintrow: gap.txt: 2 lines left out: a popup ends at its first empty line, line 2; "
         "--kind art keeps every line\n",
         "<Alpha> before"},
        {{QStringLiteral("--kind"), QStringLiteral("popup")},
         1,
         "tintrow: gap.txt: 2 lines left out: a popup ends at its first empty line, line 2; "
         "--kind art keeps every line\n",
         "<Alpha> before"},
        {{QStringLiteral("--kind"), QStringLiteral("art")}, 0, "", "<Alpha> after the empty line"},
        {{QStringLiteral("--bare")}, 0, "", "after the empty line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // The cases share one output name, so from the second one on the file exists and would be
        // skipped without --force.
        const Outcome run =
            Convert(QStringList{QStringLiteral("gap.txt"), QStringLiteral("gap.ans"),
                                QStringLiteral("--force")} +
                    c.options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        const QByteArray ansi = Contents(In("gap.ans"));
        EXPECT_TRUE(ansi.contains(c.ansi));
        // Each row of the terminal text ends in a reset and a line break, so counting that pair
        // counts the rows: three when all is kept, one when the popup ends early.
        EXPECT_EQ(ansi.count("\x1b[0m\n"), c.exitCode == 0 ? 3 : 1) << ansi.toStdString();
    }
    // Art's /play lines: every line, the empty one as the empty row's mark.
    const Outcome mcp = Convert({QStringLiteral("gap.txt"), QStringLiteral("gap.mcp"),
                                 QStringLiteral("--kind"), QStringLiteral("art")});
    EXPECT_EQ(mcp.exitCode, 0);
    // An empty row is written as two bold codes that cancel each other. It shows nothing, but the
    // line is no longer empty and so does not end the popup when the file is read again.
    EXPECT_EQ(Contents(In("gap.mcp")), "/say before\r\n/say \x02\x02\r\n/say after\xA0the\xA0"
                                       "empty\xA0line\r\n");
    // A one-line popup file holds a popup whatever the kind, and names no option.
    const Outcome mcl = Convert({QStringLiteral("gap.txt"), QStringLiteral("gap.mcl"),
                                 QStringLiteral("--kind"), QStringLiteral("art")});
    EXPECT_EQ(mcl.exitCode, 1);
    EXPECT_EQ(mcl.err, "tintrow: gap.txt: 2 lines left out: a popup ends at its first empty line, "
                       "line 2\n");
}

// Art's '$' and '%' are shading: every output of art shows them as they are, where a popup's
// are filled in, or spaced for the client.
TEST_F(ConvertProcess, ArtShowsItsPlaceholdersAsText) {
    Put(In("shade.txt"), "$$11$$ a $+ b %nn $me \r\n");
    // In the popup "$$11$$" holds $1 between a "$" and the rest, which gives "$Beta1$$", and the
    // join makes "ab" of "a $+ b". In the .mcp files art gets a no-break space for each space,
    // while a popup keeps the plain ones next to its placeholders.
    const struct {
        const char* output;
        QStringList options;
        QByteArray shown;
    } cases[] = {
        {"art.ans", {QStringLiteral("--kind"), QStringLiteral("art")}, "$$11$$ a $+ b %nn $me "},
        {"art.html", {QStringLiteral("--kind"), QStringLiteral("art")}, "$$11$$ a $+ b %nn $me "},
        {"art.mcp",
         {QStringLiteral("--kind"), QStringLiteral("art")},
         "/say $$11$$\xA0"
         "a\xA0$+\xA0"
         "b\xA0%nn\xA0$me\xA0\r\n"},
        {"popup.ans", {}, "$Beta1$$ ab    Beta   Alpha"},
        {"popup.mcp",
         {},
         "/say $$11$$\xA0"
         "a $+ b %nn $me \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const Outcome run = Convert(
            QStringList{QStringLiteral("shade.txt"), QString::fromLatin1(c.output)} + c.options);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(Contents(In(QString::fromLatin1(c.output))).contains(c.shown))
            << Contents(In(QString::fromLatin1(c.output))).toStdString();
    }
}

// Art reads CR CR LF as one line end, and writes it back as it was read.
TEST_F(ConvertProcess, ArtReadsCrCrLfAsOneLineEnd) {
    Put(In("crcrlf.txt"), "one\r\r\ntwo\r\r\nthree\r\r\n");
    const Outcome art = Convert({QStringLiteral("crcrlf.txt"), QStringLiteral("art.ans"),
                                 QStringLiteral("--kind"), QStringLiteral("art")});
    EXPECT_EQ(art.exitCode, 0);
    // Three rows and not six: the additional CR makes no empty row in between.
    EXPECT_EQ(Contents(In("art.ans")).count("\x1b[0m\n"), 3);
    // Even with --tidy the line ends survive, as it rewrites codes and this text has none.
    const Outcome raw =
        Convert({QStringLiteral("crcrlf.txt"), QStringLiteral("art.txt"), QStringLiteral("--kind"),
                 QStringLiteral("art"), QStringLiteral("--tidy")});
    EXPECT_EQ(raw.exitCode, 0);
    EXPECT_EQ(Contents(In("art.txt")), "one\r\r\ntwo\r\r\nthree\r\r\n");
    // A popup ends at the empty line it reads there.
    const Outcome popup = Convert({QStringLiteral("crcrlf.txt"), QStringLiteral("popup.ans")});
    EXPECT_EQ(popup.exitCode, 1);
    EXPECT_EQ(Contents(In("popup.ans")).count("\x1b[0m\n"), 1);
}

TEST_F(ConvertProcess, UsageErrorsExitWithTwoAndWriteNothing) {
    // An identity that cannot be read belongs here too: it spoils the command as a whole and gives
    // 2, where an unreadable input gives 1.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("art.col")}, "tintrow: convert needs an input and an output\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.doc")},
         "tintrow: no format writes \".doc\" files\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.png"), QStringLiteral("--scale"),
          QStringLiteral("4")},
         "tintrow: --scale takes 1 or 2, not \"4\"\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.png"), QStringLiteral("--identity"),
          QStringLiteral("nobody.set")},
         "tintrow: nobody.set: No such file or directory\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.html"), QStringLiteral("--rules"),
          QStringLiteral("fancy")},
         "tintrow: --rules takes classic or modern, not \"fancy\"\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.png"), QStringLiteral("--tidy")},
         "tintrow: --tidy rewrites codes: it writes .col, .txt, .mcl, .pcl and .mcp, not "
         "\".png\"\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.png"), QStringLiteral("--to"),
          QStringLiteral("html")},
         "tintrow: --to EXT is for a folder as the output, and out.png is not one (end a new "
         "folder's name with /)\n"},
        {{QStringLiteral("art.col"), QStringLiteral("out.png"), QStringLiteral("--identity"),
          QStringLiteral("/dev/zero")},
         "tintrow: /dev/zero: is a device, not a file; only regular files are read\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = Convert(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, std::string(c.message) + "Try 'tintrow --help' for more.\n");
    }
    // The two files are the ones SetUp wrote; an output or a leftover part of one would raise the
    // count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Tidy writes each line's codes in their shortest form and keeps the file's form: byte-order
// mark, line breaks, encoding. A "/play" line that is still too long for one IRC message is named.
TEST_F(ConvertProcess, TidyShortensCodesAndLongPlayLinesAreNamed) {
    const QByteArray longLine(450, 'y');
    // Three codes are superfluous: the repeated 4, the 5 that colours nothing but a space, and the
    // 4 that goes back from it. Both spaces have to stay, as does the LF alone as line break.
    Put(In("art.txt"), "\xEF\xBB\xBF\x03"
                       "4\x03"
                       "4r\xC3\xA9"
                       "d \x03"
                       "5 \x03"
                       "4!\n" +
                           longLine + "\n");
    const Outcome raw =
        Convert({QStringLiteral("art.txt"), QStringLiteral("tidy.txt"), QStringLiteral("--tidy")});
    EXPECT_EQ(raw.exitCode, 0);
    EXPECT_EQ(raw.err, "");
    EXPECT_EQ(Contents(In("tidy.txt")), "\xEF\xBB\xBF\x03"
                                        "4r\xC3\xA9"
                                        "d  !\n" +
                                            longLine + "\n");

    const Outcome play =
        Convert({QStringLiteral("art.txt"), QStringLiteral("out/"), QStringLiteral("--to"),
                 QStringLiteral("mcp"), QStringLiteral("--tidy")});
    EXPECT_EQ(play.exitCode, 0);
    // The 450 bytes are those of the text without "/say ". The line is written in full and only
    // named, so the status remains 0.
    EXPECT_EQ(play.err, "tintrow: out/art.mcp: line 2 is 450 bytes, more than the 413 that one IRC "
                        "message carries\n");
    // The byte-order mark of the input does not go into the popup, whose first bytes are the
    // command, and the line breaks become CR LF.
    EXPECT_EQ(Contents(In("out/art.mcp")), "/say \x03"
                                           "4r\xC3\xA9"
                                           "d\xC2\xA0\xC2\xA0!\r\n/say " +
                                               longLine + "\r\n");
}

// Tidy never changes what a popup shows: no code goes next to the "$+" that joins, and a last
// line of codes alone, a row of art, stays a line.
TEST_F(ConvertProcess, TidyKeepsThePopupsJoinsAndALastLineOfCodes) {
    Put(In("p.txt"), "\x03"
                     "4 $+ $1 $+ \x0F\x03"
                     "4 $+ $2 $+ \x0F\x03"
                     "7 $+ $3");
    const Outcome popup =
        Convert({QStringLiteral("p.txt"), QStringLiteral("t.txt"), QStringLiteral("--tidy"),
                 QStringLiteral("--rules"), QStringLiteral("modern")});
    EXPECT_EQ(popup.exitCode, 0);
    // The first reset and the 4 after it set again what is already in force, so both go and leave
    // two spaces between the joins. Of the second pair only the 7 is needed. It stays between
    // spaces, away from "$+".
    EXPECT_EQ(Contents(In("t.txt")), "\x03"
                                     "4 $+ $1 $+  $+ $2 $+ \x03"
                                     "7 $+ $3");
    // The second line is a colour code with nothing to colour and no line break behind it. Taking
    // the code out would leave the file one line shorter.
    Put(In("rows.txt"), "\x03"
                        "4,4\xDB\xDB\r\n\x03"
                        "10,10");
    for (const char* kind : {"art", "popup"}) {
        SCOPED_TRACE(kind);
        const Outcome art = Convert({QStringLiteral("rows.txt"), QStringLiteral("rows-out.txt"),
                                     QStringLiteral("--tidy"), QStringLiteral("--kind"),
                                     QString::fromLatin1(kind), QStringLiteral("--force")});
        EXPECT_EQ(art.exitCode, 0);
        EXPECT_EQ(Contents(In("rows-out.txt")), "\x03"
                                                "4,4\xDB\xDB\r\n\x03"
                                                "10,10");
    }
}

TEST_F(ConvertProcess, ABatchGoesOnPastABadFileAndSaysWhatHappened) {
    Put(In("b.mcp"), "/say one\r\n/say two\r\n");
    // A folder whose name looks like an input shows that the kind of entry is checked and not only
    // its extension.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.col")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    Put(In("out/kept.html"), "mine");
    Put(In("kept.col"), "x\r\n");
    const Outcome run =
        Convert({QStringLiteral("art.col"), QStringLiteral("missing.col"),
                 QStringLiteral("folder.col"), QStringLiteral("b.mcp"), QStringLiteral("kept.col"),
                 QStringLiteral("out"), QStringLiteral("--to"), QStringLiteral("html")});
    EXPECT_EQ(run.exitCode, 1);
    // The messages come in the order of the inputs. No progress text is mixed in, as standard
    // error is a pipe here and not a terminal.
    EXPECT_EQ(run.err, "tintrow: missing.col: No such file or directory\n"
                       "tintrow: folder.col: is a folder, not a file\n"
                       "tintrow: out/kept.html: exists; not replaced without --force\n");
    // The counts add up to the five inputs: art.col and b.mcp converted, missing.col and
    // folder.col failed, kept.col skipped.
    EXPECT_EQ(run.out, "2 of 5 converted, 0 with lines left out, 2 failed, 1 skipped\n");
    EXPECT_TRUE(Contents(In("out/art.html")).contains("Hi Beta"));
    EXPECT_TRUE(Contents(In("out/b.html")).contains("two"));
    EXPECT_EQ(Contents(In("out/kept.html")), "mine");
    EXPECT_FALSE(QFile::exists(In("out/missing.html")));

    // With --force the existing output is replaced.
    const Outcome forced =
        Convert({QStringLiteral("kept.col"), QStringLiteral("out"), QStringLiteral("--to"),
                 QStringLiteral(".html"), QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0);
    // One input is still a batch, since the output is a folder, and so a summary is printed. The
    // extension is given with its dot here and without it above.
    EXPECT_EQ(forced.out, "1 of 1 converted, 0 with lines left out, 0 failed, 0 skipped\n");
    EXPECT_TRUE(Contents(In("out/kept.html")).contains("x"));
}

// Only a batch whose every file was converted whole exits with 0.
TEST_F(ConvertProcess, EachOutcomeIsCountedApartAndAnyButWholeExitsWithOne) {
    Put(In("gap.col"), "before\r\n\r\nafter the empty line\r\n");
    const struct {
        QStringList inputs;
        bool outputExists;
        int exitCode;
        const char* summary;
    } cases[] = {
        {{QStringLiteral("art.col")},
         false,
         0,
         "1 of 1 converted, 0 with lines left out, 0 failed, 0 skipped\n"},
        {{QStringLiteral("art.col")},
         true,
         1,
         "0 of 1 converted, 0 with lines left out, 0 failed, 1 skipped\n"},
        {{QStringLiteral("art.col"), QStringLiteral("gap.col")},
         false,
         1,
         "1 of 2 converted, 1 with lines left out, 0 failed, 0 skipped\n"},
        {{QStringLiteral("art.col"), QStringLiteral("none.col")},
         false,
         1,
         "1 of 2 converted, 0 with lines left out, 1 failed, 0 skipped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        // The folder is made anew for each case, because an output left by the case before would
        // turn a conversion into a skip.
        QDir(In(QStringLiteral("out"))).removeRecursively();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
        // This file is in the place of the only output, so the one input of that case is skipped
        // and the status is 1 although nothing failed.
        if (c.outputExists)
            Put(In("out/art.mcp"), "mine");
        const Outcome run =
            Convert(c.inputs + QStringList{QStringLiteral("out"), QStringLiteral("--to"),
                                           QStringLiteral("mcp")});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.summary);
    }
    // One file alone: lines left out are said, and the status says it was not whole.
    const Outcome one = Convert({QStringLiteral("gap.col"), QStringLiteral("gap.mcp")});
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(one.err, "tintrow: gap.col: 2 lines left out: a popup ends at its first empty line, "
                       "line 2; --kind art keeps every line\n");
    // The part before the empty line is written even though the status is 1: that status does not
    // mean that there is no output.
    EXPECT_EQ(Contents(In("gap.mcp")), "/say before\r\n");
}

// Inputs that never end, or would fill memory, are refused at once; the batch goes on.
TEST_F(ConvertProcess, OnlyRegularFilesOfAtMostTheLimitAreRead) {
    // No process writes to this pipe. Opening it for reading in the usual way would wait without
    // end, so it has to be refused before that.
    ASSERT_EQ(::mkfifo(In("pipe.txt").toLocal8Bit().constData(), 0600), 0);
    Put(In("huge.txt"), "");
    // One byte above the limit of 512 MiB. Resizing gives the file its length without writing that
    // much data.
    ASSERT_TRUE(QFile(In("huge.txt")).resize((qint64{512} << 20) + 1));
    const Outcome run =
        Convert({QStringLiteral("pipe.txt"), QStringLiteral("/dev/zero"),
                 QStringLiteral("huge.txt"), QStringLiteral("art.col"), QStringLiteral("out"),
                 QStringLiteral("--to"), QStringLiteral("txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tintrow: pipe.txt: is a pipe, not a file; only regular files are read\n"
                       "tintrow: /dev/zero: is a device, not a file; only regular files are read\n"
                       "tintrow: huge.txt: is larger than 512 MiB, the most that is read\n");
    // The good file comes last among the inputs, so its conversion proves that the three refusals
    // did not stop the batch.
    EXPECT_EQ(run.out, "1 of 4 converted, 0 with lines left out, 3 failed, 0 skipped\n");
}

TEST_F(ConvertProcess, ABatchFromSeveralFoldersMirrorsThemAndNamesKeepTheirBytes) {
    // mkdir makes one level at a time, so "art" has to come before the folders in it.
    for (const char* folder : {"art", "art/a", "art/b"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    Put(In("art/a/same.col"), "from a\r\n");
    Put(In("art/b/same.col"), "from b\r\n");
    const Outcome run =
        Convert({QStringLiteral("art/a/same.col"), QStringLiteral("art/b/same.col"),
                 QStringLiteral("out"), QStringLiteral("--to"), QStringLiteral("mcp")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // The folder "art" that both inputs share is dropped and only a and b are mirrored. In one
    // flat folder the two files would have the same name.
    EXPECT_EQ(Contents(In("out/a/same.mcp")), "/say from\xA0"
                                              "a\r\n");
    EXPECT_EQ(Contents(In("out/b/same.mcp")), "/say from\xA0"
                                              "b\r\n");

    // A name that is not UTF-8 reaches the program as the shell gives it, byte for byte.
    const std::string bad = dir.path().toStdString() + "/bad\xff\xfe.txt";
    // Opened through the C library, which takes the bytes of the name as they are; a QString
    // cannot hold the invalid ones.
    std::FILE* file = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x\r\n", file);
    std::fclose(file);
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // The shell expands the pattern and so passes the raw bytes on, which QProcess could not do
    // from a QString. The path after the script becomes $0, and exec makes the exit code that of
    // the program itself.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" convert bad*.txt named/ --to col"),
                 QStringLiteral(TINTROW_EXECUTABLE)});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // Qt cannot name these files to remove them with the folder.
    const std::string output = dir.path().toStdString() + "/named/bad\xff\xfe.col";
    // unlink succeeds only if the file is there, so this also checks that the output has the same
    // odd bytes in its name.
    EXPECT_EQ(::unlink(output.c_str()), 0);
    EXPECT_EQ(::unlink(bad.c_str()), 0);
}

// A line of 203,082 characters is written whole to a page and to terminal text; a picture of it
// alone would be wider than a picture may be, and the cut is said and counted.
TEST_F(ConvertProcess, LongLinesAreConvertedWholeOrTheCutIsSaid) {
    Put(In("long.col"), QByteArray(203082, 'x') + "\r\n");
    for (const char* name : {"long.html", "long.ans"}) {
        const Outcome run = Convert({QStringLiteral("long.col"), QString::fromLatin1(name)});
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.err, "") << name;
        // The text, after the page's head and the opening of its block.
        const QByteArray contents = Contents(In(QString::fromLatin1(name)));
        // The head of a page may hold an x of its own, so counting starts behind the opening tag.
        // Terminal text has no such tag: indexOf gives -1 and the count starts at 0.
        const qsizetype pre = contents.indexOf("<pre");
        EXPECT_EQ(contents.mid(pre < 0 ? 0 : contents.indexOf('>', pre)).count('x'), 203082)
            << name;
    }
    const Outcome picture =
        Convert({QStringLiteral("long.col"), QStringLiteral("long.png"), QStringLiteral("--bare")});
    EXPECT_EQ(picture.exitCode, 1);
    // A column is 8 pixels wide, so the side limit of 1,000,000 leaves room for 125,000 of the
    // columns.
    EXPECT_EQ(picture.err, "tintrow: long.png: not the whole preview: a picture holds at most "
                           "1,000,000 pixels a side and 134,217,728 in all, so it leaves out the "
                           "columns after 125,000 of 203,082\n");
    EXPECT_EQ(QImage(In("long.png")).width(), 1000000);
}

TEST_F(ConvertProcess, AnInputIsNeverReplacedEvenWithForce) {
    Put(In("b.col"), "b\r\n");
    const QByteArray before = Contents(In("art.col"));
    // The output is the input under another spelling, so comparing the two names as text would not
    // find it.
    const Outcome single = Convert(
        {QStringLiteral("art.col"), QStringLiteral("./art.col"), QStringLiteral("--force")});
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_EQ(single.err, "tintrow: ./art.col: is one of the inputs; it is never replaced\n");
    // A batch into the inputs' own folder with their own extension.
    const Outcome batch =
        Convert({QStringLiteral("art.col"), QStringLiteral("b.col"), QStringLiteral("."),
                 QStringLiteral("--to"), QStringLiteral("col"), QStringLiteral("--force")});
    EXPECT_EQ(batch.exitCode, 1);
    // Both outputs would fall on their own inputs. They count as failed and not as skipped, since
    // --force does not help here.
    EXPECT_EQ(batch.out, "0 of 2 converted, 0 with lines left out, 2 failed, 0 skipped\n");
    EXPECT_EQ(Contents(In("art.col")), before);
    EXPECT_EQ(Contents(In("b.col")), "b\r\n");
}

TEST_F(ConvertProcess, AFailedWriteNamesTheOutputAndLeavesNoPartFile) {
    Put(In("plain"), "a regular file");
    // "plain" is a regular file, so no folder of that name can be made and the output cannot be
    // written.
    const Outcome run = Convert({QStringLiteral("art.col"), QStringLiteral("plain/out.html")});
    EXPECT_EQ(run.exitCode, 1);
    // rfind with position 0 tests the start of the text alone; the reason after it is left open.
    // The name must be that of the output, not of the input.
    EXPECT_EQ(run.err.rfind("tintrow: plain/out.html: ", 0), 0u) << run.err;
    // The two files from SetUp and "plain" are all there is, so no temporary file is left beside
    // them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

} // namespace
