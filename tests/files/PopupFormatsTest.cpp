#include "files/PopupFormats.h"
#include "files/PopupReader.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

namespace {

PopupLineArray Lines(std::initializer_list<std::string> text) {
    PopupLineArray lines;
    std::size_t i = 0;
    for (const std::string& line : text)
        lines[i++] = line;
    return lines;
}

} // namespace

TEST(ConvertedBytes, EachFormatByteForByte) {
    const PopupLineArray hi = Lines({"Hi", "there", "you"});
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, hi), "/say Hi | /say there | /say you");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Pcl, hi), "Hi | there | you");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, hi), "/say Hi\r\n/say there\r\n/say you\r\n");

    const PopupLineArray empty;
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, empty), "/say ");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Pcl, empty), "");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, empty), "/say \r\n");

    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Pcl, Lines({"a b $1 c"})), "a\xA0"
                                                                         "b $1 c");
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, Lines({"one", "", "three"})), "/say one");
}

TEST(ConvertedBytes, AtMost101Lines) {
    PopupLineArray lines;
    lines.fill("x");
    std::string expected;
    for (int i = 0; i < 101; ++i)
        expected += "/say x\r\n";
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcp, lines), expected);
}

TEST(SplitPopupPieces, Cases) {
    const struct {
        std::string bytes;
        std::vector<std::string> pieces;
        std::string editor;
    } cases[] = {
        {"/say A | /say B", {"A | ", "B"}, "A\r\nB\r\n\r\n"},
        {"/say A\r\n/say B\r\n", {"A", "B"}, "A\r\nB\r\n\r\n"},
        {"xy/say z", {"y", "z"}, "y\r\nz\r\n\r\n"},
        {"hello", {"ello"}, "ello\r\n\r\n"},
        {"", {""}, "\r\n\r\n"},
        {"/say a |/say b", {"a |", "b"}, "a\r\nb\r\n\r\n"},
        {"/sa\r\ny x", {"x"}, "x\r\n\r\n"},
        {"/SAY x", {"SAY x"}, "SAY x\r\n\r\n"},
        {"/say a\x1a/say b", {"a"}, "a\r\n\r\n"},
    };
    for (const auto& c : cases) {
        PopupArrays arrays;
        EXPECT_EQ(SplitPopupPieces(c.bytes, arrays), 0);
        ASSERT_EQ(arrays.ExportLineCount, static_cast<int>(c.pieces.size()) - 1) << c.bytes;
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(arrays.PopupLines[i], c.pieces[i]) << c.bytes;
        StringDocument editor("old text");
        LoadPiecesIntoEditor(editor, arrays);
        EXPECT_EQ(editor.GetText(), c.editor) << c.bytes;
    }
}

TEST(SplitPopupPieces, CountsPiecesThatDoNotFit) {
    std::string bytes;
    for (int i = 0; i < 105; ++i)
        bytes += "/say " + std::to_string(i) + "\r\n";
    PopupArrays arrays;
    EXPECT_EQ(SplitPopupPieces(bytes, arrays), 4);
    EXPECT_EQ(arrays.ExportLineCount, 100);
    EXPECT_EQ(arrays.PopupLines[100], "100");
}

TEST(ConvertedBytes, WriteReadWriteGivesTheSameBytes) {
    const PopupLineArray popup = Lines({"\x03"
                                        "4,1Hi $1, it is $time now",
                                        "a  b %c1 x", "end |"});
    for (const ConvertedFormat format : {ConvertedFormat::Mcl, ConvertedFormat::Mcp}) {
        const std::string first = ConvertedBytes(format, popup);
        PopupArrays arrays;
        SplitPopupPieces(first, arrays);
        StringDocument editor;
        LoadPiecesIntoEditor(editor, arrays);
        SnapshotEditorLines(editor, arrays);
        EXPECT_EQ(ConvertedBytes(format, arrays.ExportLines), first);
    }
}

TEST(SplitPopupPieces, ChunksOfAnySizeGiveTheSamePieces) {
    std::string bytes = "xy/say a | /sa\r\ny b\r\n/s/say c//say\x0d\x0a/say d";
    for (int i = 0; i < 110; ++i)
        bytes += "/say " + std::to_string(i) + "\r\n/";
    bytes += "\r\nsay tail\x1a/say after the end";
    PopupArrays whole;
    const int leftOut = SplitPopupPieces(bytes, whole);
    EXPECT_GT(leftOut, 0);
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        PopupArrays pieces;
        PieceSplitter splitter(pieces);
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            splitter.Feed(std::string_view(bytes).substr(at, chunk));
        EXPECT_EQ(splitter.Finish(), leftOut) << chunk;
        EXPECT_EQ(pieces.ExportLineCount, whole.ExportLineCount) << chunk;
        EXPECT_EQ(pieces.PopupLines, whole.PopupLines) << chunk;
    }
    EXPECT_EQ(whole.PopupLines[0], "y");
    EXPECT_EQ(whole.PopupLines[1], "a | ");
    EXPECT_EQ(whole.PopupLines[2], "b/s");
    EXPECT_EQ(whole.PopupLines[3], "c/");
    EXPECT_EQ(whole.PopupLines[4], "d") << "a \"/say\" right after another is dropped";
}
