// Popup files of UTF-8 documents: the no-break space as C2 A0, encodings found on open, byte-order
// marks, and files that come back byte for byte.
#include "files/PopupEncoder.h"
#include "files/PopupFormats.h"
#include "model/Utf8.h"
#include "tests/support/StringDocument.h"
#include "tests/support/TestText.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

constexpr std::string_view Block = "\xE2\x96\x88";
constexpr std::string_view Nbsp = "\xC2\xA0";

// Joins separate pieces because a hex escape takes in every hex digit after it: "\x03" followed by
// 4 in one literal would be read as a single, different escape. A piece made from a literal ends
// at its first zero byte.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view p : parts)
        out += p;
    return out;
}

struct FileTest : ::testing::Test {
    QTemporaryDir dir;
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Binary mode keeps CR LF as given where a platform's text mode would translate it. The stream
    // is a temporary, closed at the end of the statement, so the file is complete before a loader
    // opens it.
    void Write(const std::string& path, std::string_view bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

} // namespace

// The no-break space must touch the token itself. In the first case the one after "$me," stays
// because a comma lies between, while those on both sides of $time change; of two in a row after
// $1 only the nearer one does.
TEST(EncodePopupLineUtf8, OnlyNoBreakSpacesTouchingATokenBecomeSpaces) {
    const struct {
        std::string in, out;
    } cases[] = {
        {Cat({"Hi", Nbsp, "$me,", Nbsp, "it", Nbsp, "is", Nbsp, "$time", Nbsp, "now"}),
         Cat({"Hi $me,", Nbsp, "it", Nbsp, "is $time now"})},
        {Cat({"$me", Nbsp, "$1"}), "$me $1"},
        {Cat({"$1", Nbsp, Nbsp, "x"}), Cat({"$1 ", Nbsp, "x"})},
        // à is C3 A0: its second byte is no no-break space.
        {"\xC3\xA0$1\xC3\xA0", "\xC3\xA0$1\xC3\xA0"},
        {Cat({Block, Nbsp, Block}), Cat({Block, Nbsp, Block})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodePopupLine(c.in, Nbsp), c.out) << c.in;
}

TEST(ConvertedBytesUtf8, SpacesBecomeTheTwoBytesOfTheNoBreakSpaceNeverALoneByte160) {
    PopupLineArray lines;
    // The space between a and the block touches no token and becomes C2 A0. The two around $1 stay
    // plain, and so does the one after /say, which belongs to the command.
    lines.Set(0, Cat({"a ", Block, " $1 b"}));
    const std::string bytes = ConvertedBytes(ConvertedFormat::Mcl, lines, TextEncoding::Utf8);
    EXPECT_EQ(bytes, Cat({"/say a", Nbsp, Block, " $1 b"}));
    EXPECT_TRUE(utf8::IsValid(bytes));
    // The classic document keeps byte 160.
    EXPECT_EQ(ConvertedBytes(ConvertedFormat::Mcl, lines), Cat({"/say a\xA0", Block, " $1 b"}));
}

TEST_F(FileTest, OpeningPicksTheEncodingTheBytesCallFor) {
    const struct {
        std::string bytes;
        // The encoding to use when the bytes don't decide, as with pure ASCII. Otherwise the bytes
        // win over it: E9 at the end of the text starts a sequence that never follows, so it opens
        // as Windows-1252. One whole character against one broken sequence also gives
        // Windows-1252, ten against one gives UTF-8.
        TextEncoding plain;
        TextEncoding expected;
    } cases[] = {
        {Cat({"\x03", "4", Block, Block}), TextEncoding::Windows1252, TextEncoding::Utf8},
        {"caf\xE9", TextEncoding::Utf8, TextEncoding::Windows1252},
        {Cat({Block, "caf\xE9"}), TextEncoding::Utf8, TextEncoding::Windows1252},
        {"plain", TextEncoding::Utf8, TextEncoding::Utf8},
        {"plain", TextEncoding::Windows1252, TextEncoding::Windows1252},
        // One sequence cut short among many whole characters: UTF-8 all the same.
        {Cat({Block, Block, Block, Block, Block, Block, Block, Block, Block, Block, "\r\n",
              Block.substr(0, 2), "\r\n"}),
         TextEncoding::Windows1252, TextEncoding::Utf8},
    };
    const std::string path = Path("art.col");
    for (const auto& c : cases) {
        Write(path, c.bytes);
        StringDocument document;
        const RawFileForm form = RawLoad(path, document, c.plain);
        EXPECT_EQ(document.Encoding(), c.expected) << c.bytes;
        // The document holds the file's bytes unconverted in either encoding: E9 stays one byte,
        // and only the document's encoding tells how to read it.
        EXPECT_EQ(document.GetText(), c.bytes);
        EXPECT_FALSE(form.byteOrderMark);
        EXPECT_EQ(EncodingOf(c.bytes, c.plain), c.expected) << c.bytes;
    }
}

TEST_F(FileTest, AUtf8ByteOrderMarkIsKeptAsideAndWrittenBack) {
    const std::string path = Path("bom.txt");
    const std::string bytes = Cat({utf8::ByteOrderMark, "x ", Block, "\r\ny"});
    Write(path, bytes);
    StringDocument document;
    const RawFileForm form = RawLoad(path, document, TextEncoding::Windows1252);
    EXPECT_TRUE(form.byteOrderMark);
    EXPECT_EQ(document.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(document.GetText(), Cat({"x ", Block, "\r\ny"}));
    // The mark is no part of the document's text, so the caller has to carry it, and the line
    // breaks found, from load to save. Without the flag the mark's three bytes would be lost.
    RawSave(Path("again.txt"), document, form.breaks, form.byteOrderMark);
    EXPECT_EQ(FileContents(Path("again.txt")), bytes);
}

// Each string is given its length of 10 because it holds zero bytes, at which a plain literal
// would end: two bytes for the mark and two each for A, the block, CR and LF. The block is 88 25
// in little-endian order and 25 88 in big-endian.
TEST_F(FileTest, Utf16WithAByteOrderMarkOpensAsUtf8Text) {
    const std::string path = Path("wide.txt");
    // "A█" then CR LF, little- and big-endian.
    for (const auto& [bytes, name] :
         {std::pair{std::string("\xFF\xFE"
                                "A\0\x88\x25\r\0\n\0",
                                10),
                    "little"},
          std::pair{std::string("\xFE\xFF\0A\x25\x88\0\r\0\n", 10), "big"}}) {
        Write(path, bytes);
        StringDocument document;
        const RawFileForm form = RawLoad(path, document, TextEncoding::Windows1252);
        EXPECT_TRUE(form.fromUtf16) << name;
        EXPECT_EQ(document.Encoding(), TextEncoding::Utf8) << name;
        EXPECT_EQ(document.GetText(), Cat({"A", Block, "\r\n"})) << name;
    }
}

// Every format that can be read comes back byte for byte on a second save, in both encodings,
// and so do bytes that are not UTF-8 in a document read as UTF-8.
TEST_F(FileTest, WriteReadWriteIsByteIdentical) {
    const std::string utf8Art = Cat({"\x03", "4,1", Block, Block, " \x02$me\x02 ", Block, "\r\n",
                                     "\x1F", "\xE2\x94\x80\xE2\x94\x82 x\xC2\xA0y", "\r\n"});
    const std::string classic = "caf\xE9 \x03"
                                "4hi $1\r\n\xA0x\r\n";
    // A cut-off sequence, a stray continuation byte, an overlong form and an encoded surrogate,
    // all invalid in UTF-8. They outweigh the one whole block, so this text reopens as
    // Windows-1252 below.
    const std::string broken = Cat({"ok ", Block, " \xE2\x96 \x88 \xC0\xAF \xED\xA0\x80\r\n"});
    for (const auto& [text, encoding] :
         {std::pair{utf8Art, TextEncoding::Utf8}, std::pair{classic, TextEncoding::Windows1252},
          std::pair{broken, TextEncoding::Utf8}}) {
        StringDocument document(text);
        document.SetEncoding(encoding);
        // Raw.
        const std::string raw = Path("p.col");
        RawSave(raw, document, LineBreaks::Of(text));
        StringDocument rawRead;
        const RawFileForm form = RawLoad(raw, rawRead, encoding);
        RawSave(Path("p2.col"), rawRead, form.breaks, form.byteOrderMark);
        EXPECT_EQ(FileContents(Path("p2.col")), FileContents(raw));
        EXPECT_EQ(FileContents(raw), text);
        // Converted: the file read back and saved again is the same file.
        for (const ConvertedFormat format : {ConvertedFormat::Mcl, ConvertedFormat::Mcp}) {
            PopupArrays arrays;
            SnapshotEditorLines(document, arrays);
            const std::string path = Path("p.conv");
            WriteConvertedFile(path, format, arrays.ExportLines, document.Encoding());
            PopupArrays read;
            ReadPopupFile(path, read);
            StringDocument opened;
            LoadPiecesIntoEditor(opened, read);
            // The encoding is worked out from the text read and set before the second save, which
            // takes it from the document to choose between C2 A0 and a lone A0 for spaces.
            opened.SetEncoding(EncodingOf(opened.GetText(), encoding));
            // Bytes that are not UTF-8 reopen as the classic document they look like.
            EXPECT_EQ(opened.Encoding(), text == broken ? TextEncoding::Windows1252 : encoding);
            SnapshotEditorLines(opened, read);
            WriteConvertedFile(Path("p2.conv"), format, read.ExportLines, opened.Encoding());
            EXPECT_EQ(FileContents(Path("p2.conv")), FileContents(path)) << text;
        }
    }
}
