#include "model/LineBreaks.h"
#include "model/PopupArrays.h"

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
    };
    for (const std::string& file : files) {
        const LineBreaks breaks = LineBreaks::Of(file);
        EXPECT_EQ(breaks.Apply(NormalizeLineBreaks(file)), file) << file;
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
