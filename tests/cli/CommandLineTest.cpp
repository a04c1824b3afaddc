/*
 * Checks the command line in two halves. ParseCommandLine turns arguments into a kind, an error
 * text and the options of a conversion, and the tests compare these values directly. RunConvert
 * then carries options out; here they are filled in by hand, and temporary files stand in for the
 * two streams, so that progress and messages can be told from the summary. The last test holds the
 * help text to the limits that the constants set.
 */
#include "cli/CommandLine.h"
#include "cli/Converter.h"
#include "export/PngExport.h"
#include "preview/PreviewRoom.h"

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using Kind = CommandLine::Kind;

TEST(CommandLineParse, KindsAndUsageErrors) {
    // The error is compared whole and is empty for the kinds that are no error. The widths 19 and
    // 1001 lie one step outside the range of 20 to 1000, and "8O" ends in a letter, which the
    // message quotes as typed.
    const struct {
        std::vector<std::string> arguments;
        Kind kind;
        std::string error;
    } cases[] = {
        {{}, Kind::Gui, ""},
        {{"popup.col"}, Kind::Gui, ""},
        {{"--help"}, Kind::Help, ""},
        {{"-h"}, Kind::Help, ""},
        {{"--version"}, Kind::Version, ""},
        {{"convert", "a.col", "b.html"}, Kind::Convert, ""},
        {{"convert", "a.col"}, Kind::UsageError, "convert needs an input and an output"},
        {{"convert"}, Kind::UsageError, "convert needs an input and an output"},
        {{"convert", "a.col", "b.col", "out"},
         Kind::UsageError,
         "several inputs need a folder as the output and --to EXT"},
        {{"convert", "a.col", "b.png", "--scale", "3"},
         Kind::UsageError,
         "--scale takes 1 or 2, not \"3\""},
        {{"convert", "a.col", "b.png", "--scale"}, Kind::UsageError, "--scale needs a value"},
        {{"convert", "a.col", "b.png", "--rules", "fancy"},
         Kind::UsageError,
         "--rules takes classic or modern, not \"fancy\""},
        {{"convert", "a.col", "b.png", "--encoding=latin1"},
         Kind::UsageError,
         "--encoding takes auto, utf-8 or windows-1252, not \"latin1\""},
        {{"convert", "a.col", "b.png", "--width", "19"},
         Kind::UsageError,
         "--width takes a number of columns from 20 to 1000, not \"19\""},
        {{"convert", "a.col", "b.png", "--width=1001"},
         Kind::UsageError,
         "--width takes a number of columns from 20 to 1000, not \"1001\""},
        {{"convert", "a.col", "b.png", "--width", "8O"},
         Kind::UsageError,
         "--width takes a number of columns from 20 to 1000, not \"8O\""},
        {{"convert", "a.col", "b.png", "--width", "100", "--bare"},
         Kind::UsageError,
         "--width and --bare do not go together: the art alone is never wrapped"},
        {{"convert", "a.col", "b.png", "--kind", "poem"},
         Kind::UsageError,
         "--kind takes art or popup, not \"poem\""},
        {{"convert", "a.col", "b.png", "--kind"}, Kind::UsageError, "--kind needs a value"},
        {{"convert", "a.col", "b.png", "--rules", "modern", "--default", "15"},
         Kind::UsageError,
         "--default takes two colours FG,BG, each a number from 0 to 98 or #RRGGBB, such as "
         "15,1 or #c0c0c0,#000000, not \"15\""},
        {{"convert", "a.col", "b.png", "--default=15,1"},
         Kind::UsageError,
         "--default sets the colours of the Modern rules: add --rules modern"},
        {{"convert", "a.col", "b.png", "--colour"}, Kind::UsageError, "unknown option --colour"},
        {{"--frobnicate"}, Kind::UsageError, "unknown option --frobnicate"},
        {{"a.col", "b.col"}, Kind::UsageError, "the window opens one file at a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLineParse, OptionsInAnyPlaceAndEitherSpelling) {
    // Options stand before, between and after the names, some with their value behind "=" and some
    // with it as the next argument. The upper-case HTML and UTF-8 are accepted as well.
    const CommandLine line =
        ParseCommandLine({"convert", "--force", "a.col", "--scale=2", "b.mcp", "--to", "HTML",
                          "--rules", "modern", "--encoding", "UTF-8", "--identity", "me.set",
                          "--width", "120", "--kind=art", "out", "--", "--odd-name"});
    ASSERT_EQ(line.kind, Kind::Convert) << line.error;
    const ConvertOptions& o = line.convert;
    // The last name is the output and the names before it are inputs. Here "--odd-name", a name
    // because it follows "--", takes that place, so "out" counts as an input.
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.col", "b.mcp", "out"}));
    EXPECT_EQ(o.output, "--odd-name");
    // The extension is brought to one form, lower case with a leading dot, from the bare "HTML"
    // given.
    EXPECT_EQ(o.toExtension, ".html");
    EXPECT_EQ(o.render.cols, 120);
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.render.rules, PreviewRules::Modern);
    EXPECT_EQ(o.encoding, TextEncoding::Utf8);
    EXPECT_EQ(o.identityPath, "me.set");
    EXPECT_TRUE(o.force);
    EXPECT_EQ(o.kind, DocumentKind::Art);

    const ConvertOptions defaults = ParseCommandLine({"convert", "a", "b.png"}).convert;
    EXPECT_EQ(defaults.scale, 1);
    EXPECT_FALSE(defaults.render.bare);
    EXPECT_EQ(defaults.render.cols, 80);
    // Bare is tried in a command of its own, because it is refused together with the --width used
    // above.
    EXPECT_TRUE(ParseCommandLine({"convert", "--bare", "a", "b.png"}).convert.render.bare);
    EXPECT_FALSE(defaults.force);
    EXPECT_EQ(defaults.render.rules, PreviewRules::Classic);
    // No value means that the encoding was not asked for, which is different from a choice of
    // either one.
    EXPECT_FALSE(defaults.encoding.has_value());
    EXPECT_TRUE(defaults.identityPath.empty());
    EXPECT_EQ(defaults.kind, DocumentKind::Popup);
    // A repeated option takes its last value: art comes first and popup replaces it.
    EXPECT_EQ(ParseCommandLine({"convert", "--kind", "art", "--kind", "popup", "a", "b.png"})
                  .convert.kind,
              DocumentKind::Popup);
}

} // namespace

namespace {

std::string ReadBack(std::FILE* file) {
    // The stream was just written to, and C requires a reposition or a flush before it may be
    // read. The rewind does that and goes back to the first byte.
    std::rewind(file);
    std::string text;
    // The character is kept as an int, so that a byte 0xFF is not mistaken for EOF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text.push_back(static_cast<char>(c));
    return text;
}

// On a terminal a batch redraws one progress line, which an error message clears first, and the
// line is gone before the summary.
TEST(RunConvert, ProgressOnOneLineThatMessagesClear) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) {
        return dir.filePath(QString::fromLatin1(name)).toStdString();
    };
    // Only a.col and c.col are written, so the middle input fails between two that work. The
    // unnamed streams close at the end of their statements, before the conversion reads the files.
    std::ofstream(path("a.col")) << "a\r\n";
    std::ofstream(path("c.col")) << "c\r\n";
    ConvertOptions options;
    options.inputs = {path("a.col"), path("b.col"), path("c.col")};
    options.output = path("out");
    options.toExtension = ".mcp";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunConvert(options, out, err, true), ExitNotAllWhole);
    // The carriage return goes to the start of the line and the escape sequence erases from there
    // to its end.
    const std::string erase = "\r\x1b[K";
    // The erase comes before each progress text, once more before the error message, and at the
    // end. After the message's own line break the third progress text starts on a fresh line, and
    // the final erase leaves nothing of it.
    EXPECT_EQ(ReadBack(err), erase + "converting 1 of 3: " + path("a.col") + erase +
                                 "converting 2 of 3: " + path("b.col") + erase +
                                 "tintrow: " + path("b.col") + ": No such file or directory\n" +
                                 erase + "converting 3 of 3: " + path("c.col") + erase);
    EXPECT_EQ(ReadBack(out), "2 of 3 converted, 0 with lines left out, 1 failed, 0 skipped\n");
    std::fclose(out);
    std::fclose(err);
}

} // namespace

// The limits --help states are the ones the exports keep.
TEST(CommandLineHelp, StatesTheLimitsOfThePreviewAndThePicture) {
    const std::string help = HelpText();
    // A loop over a braced list needs one type for its elements, hence the cast of the first
    // limit. The numbers are looked up with their digits grouped, as the help prints them.
    for (const long long limit :
         {static_cast<long long>(PictureSideLimit), PicturePixelLimit, PreviewCellLimit})
        EXPECT_NE(help.find(Grouped(limit)), std::string::npos) << limit;
}
