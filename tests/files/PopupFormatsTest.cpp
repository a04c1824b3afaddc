/*
 * Checks the popup file formats in both directions. Lines are encoded and joined into bytes, the
 * bytes are split into pieces in PopupArrays, the pieces are loaded into an editor, and a snapshot
 * of the editor can be written again. Fixed tables pin the exact bytes and pieces, while seeded
 * random runs compare round trips and chunked reading with a reference. ExportLineCount holds the
 * index of the last piece, not the number of pieces, and one-line popups keep at most 101 pieces.
 */
#include "files/PopupFormats.h"
#include "files/PopupEncoder.h"
#include "files/PopupReader.h"
#include "tests/support/LinesOf.h"
#include "tests/support/PopupReadingReference.h"
#include "tests/support/StringDocument.h"

#include "model/LineListDocument.h"
#include "platform/FileRead.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Gives a line the form it has in a file: all its spaces become no-break ones, then the encoder
// frees those beside a token. "a b $1 c" ends as a, no-break space, "b $1 c".
std::string EncodedLine(std::string line) {
    std::replace(line.begin(), line.end(), ' ', '\xA0');
    return EncodePopupLine(line);
}

} // namespace

TEST(ConvertedBytes, EachFormatByteForByte) {
    const PopupLineArray hi = Lines({"Hi", "there", "you"});
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, hi), "/say Hi | /say there | /say you");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Pcl, hi), "Hi | there | you");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, hi), "/say Hi\r\n/say there\r\n/say you\r\n");

    // An empty popup still gets one command in the two /say formats, while the pIRCh form is an
    // empty file.
    const PopupLineArray empty;
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, empty), "/say ");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Pcl, empty), "");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, empty), "/say \r\n");

    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Pcl, Lines({"a b $1 c"})), "a\xA0"
                                                                         "b $1 c");
    // An empty line after the first ends the popup, so "three" is not written.
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, Lines({"one", "", "three"})), "/say one");
}

TEST(ConvertedBytes, AtMost101Lines) {
    PopupLineArray lines;
    // Each slot of the array is filled, so the limit on the output comes from the writer and not
    // from running out of lines.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines.Set(i, "x");
    std::string expected;
    for (int i = 0; i < 101; ++i)
        expected += "/say x\r\n";
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, lines), expected);
}

// The separator stays at the end of a piece, as in "A | ", until loading trims it. A line break
// parts pieces only where a "/say" word follows; otherwise it is dropped and the text joins, so
// "/sa\r\ny x" becomes "/say x". The byte 1A ends the reading.
TEST(SplitPopupPieces, Cases) {
    const struct {
        std::string bytes;
        std::vector<std::string> pieces;
        std::string editor;
    } cases[] = {
        {"/say A | /say B", {"A | ", "B"}, "A\r\nB\r\n\r\n"},
        {"/say A\r\n/say B\r\n", {"A", "B"}, "A\r\nB\r\n\r\n"},
        {"", {""}, "\r\n\r\n"},
        {"/say a\x1a/say b", {"a"}, "a\r\n\r\n"},
        // Text that does not start with "/say" keeps its first byte.
        {"hello", {"hello"}, "hello\r\n\r\n"},
        {"xy/say z", {"xy/say z"}, "xy/say z\r\n\r\n"},
        {"junk\r\n/say a", {"junk", "a"}, "junk\r\na\r\n\r\n"},
        {"\r\n/say a", {"a"}, "a\r\n\r\n"},
        // "/say" is a command only at a line's start or after a bar and spaces, as a word.
        {"/say type /say hi", {"type /say hi"}, "type /say hi\r\n\r\n"},
        {"/say see http://x.org/sayings now",
         {"see http://x.org/sayings now"},
         "see http://x.org/sayings now\r\n\r\n"},
        {"/say a |/say b", {"a |/say b"}, "a |/say b\r\n\r\n"},
        {"/say a |  /say b", {"a |  ", "b"}, "a |  \r\nb\r\n\r\n"},
        {"/say a\r\n/say\r\n/say b |\r\n/say c", {"a", "", "b |", "c"}, "a\r\n\r\nb\r\nc\r\n\r\n"},
        {"/sayings\r\n/say\tx", {"/sayings/say\tx"}, "/sayings/say\tx\r\n\r\n"},
        {"/sa\r\ny x", {"/say x"}, "/say x\r\n\r\n"},
        {"/SAY x", {"/SAY x"}, "/SAY x\r\n\r\n"},
        {"/say  x", {" x"}, " x\r\n\r\n"},
    };
    for (const auto& c : cases) {
        PopupArrays arrays;
        // The result counts the pieces that did not fit, so zero means that nothing was left out.
        EXPECT_EQ(SplitPopupPieces(c.bytes, arrays), 0);
        ASSERT_EQ(arrays.ExportLineCount, static_cast<int>(c.pieces.size()) - 1) << c.bytes;
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(arrays.PopupLines[i], c.pieces[i]) << c.bytes;
        // The editor starts with text of its own to show that loading replaces it and does not
        // append.
        StringDocument editor("old text");
        LoadPiecesIntoEditor(editor, arrays);
        EXPECT_EQ(editor.GetText(), c.editor) << c.bytes;
    }
}

// Trimming has two steps, each done at most once: a final " | " goes first, then a final " |". So
// "a | | | " becomes "a | |" and then "a |". A bar after a no-break space is part of the text and
// stays.
TEST(LoadPiecesIntoEditor, TrimsASeparatorThenASpaceAndBar) {
    const struct {
        std::string piece;
        std::string line;
    } cases[] = {
        {"a | | ", "a"},    {"a | ", "a"}, {"a |", "a"}, {"a | | | ", "a |"},
        {"a |  ", "a |  "}, {"a|", "a|"},  {" | ", ""},  {"a\xA0|", "a\xA0|"},
    };
    PopupArrays arrays;
    std::string expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        arrays.PopupLines.Set(i, cases[i].piece);
        expected += cases[i].line + "\r\n";
    }
    // The count is the last index, hence the minus one; without it, loading would take in a slot
    // that no case filled.
    arrays.ExportLineCount = static_cast<int>(std::size(cases)) - 1;
    StringDocument editor;
    LoadPiecesIntoEditor(editor, arrays);
    EXPECT_EQ(editor.GetText(), expected + "\r\n");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(arrays.PopupLines[i], cases[i].line) << "trimmed in place";
}

TEST(SplitPopupPieces, CountsPiecesThatDoNotFit) {
    std::string bytes;
    for (int i = 0; i < 105; ++i)
        bytes += "/say " + std::to_string(i) + "\r\n";
    PopupArrays arrays;
    // Of the 105 pieces numbered from 0, those at 0 to 100 are kept and 4 are counted as left out.
    EXPECT_EQ(SplitPopupPieces(bytes, arrays), 4);
    EXPECT_EQ(arrays.ExportLineCount, 100);
    EXPECT_EQ(arrays.PopupLines[100], "100");
}

namespace {

// Reading a written file gives the editor the written lines, then an empty line. A one-line
// pIRCh popup has no command word between its lines: a line whose encoded form holds the
// separator itself (spaces freed beside placeholders on both sides of a bar) cannot come back.
void ExpectReadsBack(const PopupLineArray& popup) {
    // Collects the text expected in the editor. It is built from the encoded lines because loading
    // does not turn the no-break spaces back into plain ones.
    std::string written;
    bool separatorInside = false;
    for (int i = 0; i <= LastPopupLine(popup); ++i) {
        const std::string encoded = EncodedLine(std::string(popup[static_cast<std::size_t>(i)]));
        separatorInside = separatorInside || encoded.find(" | ") != std::string::npos;
        written += encoded + "\r\n";
    }
    // Loading leaves an empty line after the last piece, so the expected text ends with two line
    // breaks.
    written += "\r\n";
    for (const ConvertedFormat format :
         {ConvertedFormat::Mcl, ConvertedFormat::Mcp, ConvertedFormat::Pcl}) {
        // The /say formats are still checked for such a popup, since a bar there parts lines only
        // when a "/say" word follows.
        if (format == ConvertedFormat::Pcl && separatorInside)
            continue;
        const std::string bytes = ConvertedBytes(format, popup);
        PopupArrays arrays;
        if (format == ConvertedFormat::Pcl)
            SplitPclPieces(bytes, arrays);
        else
            SplitPopupPieces(bytes, arrays);
        StringDocument editor;
        LoadPiecesIntoEditor(editor, arrays);
        ASSERT_EQ(editor.GetText(), written) << bytes;
        // The second half of the round trip: lines that are already encoded must give the same
        // bytes when encoded and written again.
        SnapshotEditorLines(editor, arrays);
        ASSERT_EQ(ConvertedBytes(format, arrays.ExportLines), bytes);
    }
}

} // namespace

// The chosen lines hold things that look like the format's own marks, such as "/say" within text
// and bars at the end. "end |" survives because its space is written as a no-break one, so the bar
// is not taken for a separator.
TEST(ConvertedBytes, WrittenLinesReadBack) {
    ExpectReadsBack(Lines({"\x03"
                           "4,1Hi $1, it is $time now",
                           "a  b %c1 x", "end |"}));
    ExpectReadsBack(Lines({"type /say hello to greet", "see http://x.org/sayings now"}));
    ExpectReadsBack(Lines({"/say", "x|/say y", "a | /say b $1 | /say", "$me /say", "|", "/s"}));
    ExpectReadsBack(Lines({"", "after an empty first line"}));
    ExpectReadsBack(Lines({" lead", "trail $1 ", "$1 "}));
}

// Any popup written reads back, except for what the format cannot carry: a line that, encoded,
// ends in a space and a bar (taken for a separator) or holds the end-of-file byte.
TEST(ConvertedBytes, AnyPopupReadsBack) {
    // The fragments are command words, bars, spaces and tokens, so random lines often come close
    // to a separator or a command.
    static const std::vector<std::string> fragments = {"/say",
                                                       "/",
                                                       "say",
                                                       " ",
                                                       "|",
                                                       "$1",
                                                       "$me",
                                                       "%c1",
                                                       "x",
                                                       "\xA0",
                                                       "\x03"
                                                       "4",
                                                       "\t",
                                                       ""};
    // A fixed seed makes each run build the same popups, so a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        PopupLineArray popup;
        const int lines = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < lines; ++i) {
            std::string line;
            for (int n = static_cast<int>(random() % 10); n > 0; --n) {
                // About one step in eight adds an arbitrary byte, which brings in values that no
                // fragment holds.
                if (random() % 8 == 0)
                    line += static_cast<char>(random() % 256);
                else
                    line += fragments[random() % fragments.size()];
            }
            const std::string encoded = EncodedLine(line);
            // The bar is looked for in the encoded form because the raw line does not tell: "x |"
            // is written with a no-break space and reads back, while "$1 |" keeps its plain space
            // and would be trimmed.
            if (line.find_first_of("\r\n\x1a") != std::string::npos || encoded.ends_with(" |"))
                line = "x";
            popup.Set(static_cast<std::size_t>(i), line);
        }
        ExpectReadsBack(popup);
        // An ASSERT in the helper leaves only the helper, so the loop has to stop here itself or
        // one fault would be reported over many rounds.
        if (HasFailure())
            return;
    }
}

// A pIRCh file has no command word, so "/say x" is kept as text, and a bar parts pieces only with
// a plain space on both sides. Line breaks in a row give an empty piece between them.
TEST(SplitPclPieces, Cases) {
    const struct {
        std::string bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {""}},
        {"Hi | there\xA0you", {"Hi", "there\xA0you"}},
        {"a|b | c", {"a|b", "c"}},
        // Line breaks part pieces too; one at the very end makes no piece.
        {"a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {" | ", {"", ""}},
        {"/say x | y", {"/say x", "y"}},
        {"a | b\x1a | c", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        PopupArrays arrays;
        EXPECT_EQ(SplitPclPieces(c.bytes, arrays), 0);
        ASSERT_EQ(arrays.ExportLineCount + 1, static_cast<int>(c.pieces.size()));
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(arrays.PopupLines[i], c.pieces[i]);
    }
    // The text ends with a separator, so 103 repeats make 104 pieces, the last one empty; 101 fit
    // and 3 are counted as left out.
    std::string many;
    for (int i = 0; i < 103; ++i)
        many += "x | ";
    PopupArrays arrays;
    EXPECT_EQ(SplitPclPieces(many, arrays), 3);
    EXPECT_EQ(arrays.ExportLineCount, 100);
}

// The splitter keeps state between calls of Feed, so the pieces must not depend on where the input
// is cut. The reference reads the same bytes whole.
TEST(SplitPopupPieces, AnyChunksFollowTheByteByByteRule) {
    static const std::vector<std::string> fragments = {
        "/say", "/say ", "/", "say", " ", "|", "| ", "\r", "\n", "\r\n", "x", "\x1a", "y"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // One round in five starts with 110 commands, which takes it past the 101 pieces that are
        // kept and tests the count of those left out.
        for (int n = round % 5 == 0 ? 110 : 0; n > 0; --n)
            bytes += "/say x\n";
        for (int n = static_cast<int>(random() % 300); n > 0; --n)
            bytes += fragments[random() % fragments.size()];
        // The end-of-file byte is removed in three rounds out of four, as it would otherwise cut
        // most texts short near their start.
        if (round % 4 != 0)
            bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1a'), bytes.end());
        const std::vector<std::string> expected = reference::ReadPieces(bytes);
        // Chunks of 1 to 9 bytes cut through "/say", line breaks and separators at varying places.
        const std::size_t chunk = 1 + random() % 9;
        PopupArrays pieces;
        PieceSplitter splitter(pieces);
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            splitter.Feed(std::string_view(bytes).substr(at, chunk));
        const int kept = static_cast<int>(std::min<std::size_t>(expected.size(), 101));
        // Finish comes after the last chunk and before the arrays are examined; its result is the
        // number of pieces past the limit.
        ASSERT_EQ(splitter.Finish(), static_cast<int>(expected.size()) - kept) << bytes;
        ASSERT_EQ(pieces.ExportLineCount, kept - 1) << bytes;
        for (int i = 0; i < kept; ++i)
            ASSERT_EQ(pieces.PopupLines[static_cast<std::size_t>(i)],
                      expected[static_cast<std::size_t>(i)])
                << bytes << " in chunks of " << chunk;
    }
}

// Art in a /play file: every line past a popup's limits, an empty one as the empty row's mark,
// and the file opened and written again is the same file.
TEST(ConvertedBytes, ArtInAPlayFileReadsBackByteForByte) {
    // 216 rows are more than twice what a one-line popup keeps, and row 40 is empty, so both the
    // length and the empty-row mark are tested.
    std::string text;
    for (int i = 1; i <= 216; ++i)
        text += i == 40 ? "\n"
                        : "\x03"
                          "4,1row " +
                              std::to_string(i) + " $1\n";
    LineListDocument art;
    art.SetText(text);
    art.SetKind(DocumentKind::Art);
    PopupArrays written;
    // Passing the document's kind makes the snapshot follow the rules for art: it goes past 101
    // lines and marks empty rows instead of ending at them.
    SnapshotEditorLines(art, written, art.Kind());
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("art.mcp")).toStdString();
    WriteConvertedFile(path, ConvertedFormat::Mcp, written.ExportLines);
    const std::string first = ReadWholeFile(path);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 216);
    // Row 40 is written as two bytes of value 2 after its "/say ", and row 41 follows directly,
    // which shows that the empty row neither ended the file nor vanished.
    EXPECT_NE(first.find("\r\n/say \x02\x02\r\n/say \x03"
                         "4,1row\xA0"
                         "41"),
              std::string::npos);
    // Art holds no placeholders: the space before its "$1" is as any other.
    EXPECT_TRUE(first.ends_with("row\xA0"
                                "216\xA0$1\r\n"));

    PopupArrays read;
    EXPECT_EQ(ReadConvertedFile(path, ConvertedFormat::Mcp, read), 0);
    LineListDocument opened;
    // The last argument loads the pieces as art, which turns the mark back into an empty line:
    // index 39 is row 40.
    LoadPiecesIntoEditor(opened, read, true);
    EXPECT_EQ(opened.GetLine(39), "");
    // The kind is set by hand because the next snapshot takes it from the document, and a popup
    // snapshot would end at the empty row.
    opened.SetKind(DocumentKind::Art);
    PopupArrays again;
    SnapshotEditorLines(opened, again, opened.Kind());
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, again.ExportLines), first);

    // A popup's empty line still ends it, and a one-line popup file keeps its 101 lines.
    SnapshotEditorLines(art, written);
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, written.ExportLines).find("\x02\x02"),
              std::string::npos);
    // Read as a popup, the same file keeps 101 lines and reports the other 115 as left out.
    EXPECT_EQ(ReadPopupFile(path, read), 216 - 101);
}
