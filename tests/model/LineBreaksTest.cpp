#include "model/LineBreaks.h"
#include "model/KindLineEnds.h"
#include "model/PopupArrays.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

TEST(LineBreaks, AnUnchangedFileComesBackByteForByte) {
    const std::string files[] = {
        "",
        "one line",
        "crlf\r\nfile\r\n",
        "lf\nfile\n",
        "cr\rfile\r",
        "no\nbreak at the end",
        "\n\n\n",
        "\r\r",
        "mixed\nlf\r\ncrlf\rcr\n",
        "cr then crlf\r\r\nlf then cr\n\rend",
        "two\r\nof\r\neach\nlf\nhere",
        "cr cr lf\r\r\nart\r\r\n",
        "\r\r\r\n\r\r\n\r\n",
    };
    for (const std::string& file : files) {
        for (const DocumentKind kind : {DocumentKind::Popup, DocumentKind::Art}) {
            const LineBreaks breaks = LineBreaks::Of(file, kind);
            EXPECT_EQ(breaks.Apply(NormalizeLineBreaks(file, kind)), file) << file;
        }
    }
}

TEST(LineBreaks, EditedLinesTakeTheFilesBreaks) {
    EXPECT_EQ(LineBreaks::Of("a\nb").Apply("a\r\nb\r\nnew\r\n"), "a\nb\nnew\n");
    EXPECT_EQ(LineBreaks::Of("a\rb\r").Apply("x"), "x");
    EXPECT_EQ(LineBreaks().Apply("new\r\ndocument"), "new\r\ndocument");
    EXPECT_EQ(LineBreaks::Of("single line").Common(), LineBreaks::Kind::CrLf);

    // Mixed: each line keeps its own break, lines past the file's take the most common one.
    const LineBreaks mixed = LineBreaks::Of("a\nb\r\nc\nd");
    EXPECT_TRUE(mixed.Mixed());
    EXPECT_EQ(mixed.Common(), LineBreaks::Kind::Lf);
    EXPECT_EQ(mixed.Apply("A\r\nB\r\nC\r\nD\r\nE\r\nF"), "A\nB\r\nC\nD\nE\nF");
    EXPECT_EQ(LineBreaks::Of("a\r\nb\nc").Common(), LineBreaks::Kind::CrLf) << "a tie gives CR LF";
}

// A channel never shows an empty message, so art reads CR CR LF as one line end; a popup reads a
// line end, an empty line and another, as it always has.
TEST(LineBreaks, ArtReadsCrCrLfAsOneLineEnd) {
    EXPECT_EQ(NormalizeLineBreaks("a\r\r\nb\r\r\n\r\r\nc", DocumentKind::Art), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(NormalizeLineBreaks("a\r\r\nb\r\r\r\nc\r\rd", DocumentKind::Art),
              "a\r\nb\r\n\r\nc\r\n\r\nd");
    EXPECT_EQ(NormalizeLineBreaks("a\r\r\nb"), "a\r\n\r\nb");
    EXPECT_EQ(LineBreaks::Of("a\r\r\nb\r\r\n", DocumentKind::Art).Common(),
              LineBreaks::Kind::CrCrLf);
}

// A document switched between the kinds reads its line ends as if its file were opened anew as
// that kind, edits and all, and a raw save still writes the file's bytes.
TEST(LineBreaks, ASwitchOfKindReadsTheLineEndsAnew) {
    const std::string files[] = {
        "one\r\r\ntwo\r\r\nthree\r\r\n",
        "one\r\r\n\r\r\nthree\r\nfour\nfive\r\r\nsix",
        "cr\r\r\r\nlone\r\rcrs\r\n",
        "no such\r\nline ends\nhere",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        StringDocument document(file);
        LineBreaks breaks = LineBreaks::Of(file);
        for (const DocumentKind kind :
             {DocumentKind::Art, DocumentKind::Art, DocumentKind::Popup, DocumentKind::Art}) {
            if (const auto ends = LineEndsAs(document, breaks, kind)) {
                EditorText text;
                text.Reset(document.GetText());
                text.Replace(ends->from, ends->to, ends->text);
                document.SetText(text.Text());
                breaks = ends->breaks;
            }
            EXPECT_EQ(document.GetText(), NormalizeLineBreaks(file, kind));
            EXPECT_EQ(breaks.Apply(document.GetText()), file);
        }
    }
}
