// The console window's own side of writing: the control-code hook, the text device and fonts.
#include "console/ColorConsole.h"
#include "platform/TextFile.h"
#include "tests/support/Raised.h"
#include "tests/support/TestText.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(ConsoleWrite, ControlCodeHandlerReplacesTheBuiltInProcessing) {
    TColorConsole console;
    std::string seen;
    console.ProcessControlCodes = [&](TConsole&, const char* buffer, std::uint32_t count) {
        seen.append(buffer, count);
    };
    console.WriteString("hello");
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(Trimmed(console.RowText(0)), "");
}

TEST(ConsoleDevice, StandardOutputReachesTheConsoleOnFlush) {
    TColorConsole console;
    console.SetOptions(console.Options().With(coStdOutput));
    TextRec& out = textfile::Output();
    textfile::Write(out, "abc");
    EXPECT_EQ(Trimmed(console.RowText(0)), "") << "still in the buffer";
    textfile::Flush(out);
    EXPECT_EQ(Trimmed(console.RowText(0)), "abc");
    textfile::WriteLine(out, "d");
    EXPECT_EQ(Trimmed(console.RowText(0)), "abcd");
    EXPECT_EQ(console.CursorRow(), 1);
    // A full buffer is handed on without a flush.
    textfile::Write(out, std::string(130, 'z'));
    EXPECT_EQ(Trimmed(console.RowText(1)), std::string(80, 'z'));
    EXPECT_EQ(Trimmed(console.RowText(2)), std::string(48, 'z'));
}

TEST(ConsoleDevice, StandardOutputBelongsToOneConsole) {
    TColorConsole first;
    first.SetOptions(first.Options().With(coStdOutput));
    TColorConsole second;
    EXPECT_EQ(ErrorText<std::runtime_error>(
                  [&] { second.SetOptions(second.Options().With(coStdOutput)); }),
              "TConsole.SetOptions: Standard Output is already open");
    EXPECT_FALSE(second.Options().Has(coStdOutput));
    first.SetOptions(first.Options().Without(coStdOutput));
    EXPECT_NO_THROW(second.SetOptions(second.Options().With(coStdOutput)));
}

TEST(ConsoleDevice, ClosingOutputHandsOnWhatIsBuffered) {
    auto console = std::make_unique<TColorConsole>();
    console->SetOptions(console->Options().With(coStdOutput));
    textfile::Write(textfile::Output(), "tail");
    console->SetOptions(console->Options().Without(coStdOutput));
    EXPECT_EQ(Trimmed(console->RowText(0)), "tail");
    EXPECT_FALSE(textfile::Output().IsOpen());
}

TEST(ConsoleFont, ProportionalFaceIsRefusedWhenFixedPitchOnly) {
    TColorConsole console;
    ASSERT_TRUE(console.Options().Has(coFixedPitchOnly));
    const QString before = console.Font().Name();
    EXPECT_EQ(
        ErrorText<EInvalidFont>([&] { console.Font().SetName(QStringLiteral("DejaVu Sans")); }),
        "TConsole: DejaVu Sans is not fixed-pitch");
    EXPECT_EQ(console.Font().Name(), before);

    console.SetOptions(console.Options().Without(coFixedPitchOnly));
    EXPECT_NO_THROW(console.Font().SetName(QStringLiteral("DejaVu Sans")));
}

TEST(ConsoleDevice, StandardInputReadsEditedLinesFromTheConsole) {
    TColorConsole console;
    console.SetOptions(console.Options().With(coStdInput));
    for (const auto key : {Qt::Key_A, Qt::Key_X, Qt::Key_Backspace, Qt::Key_B, Qt::Key_Return})
        QTest::keyClick(&console, key);
    EXPECT_EQ(textfile::ReadLine(textfile::Input()), "ab");
    EXPECT_EQ(Trimmed(console.RowText(0)), "ab") << "typed characters are echoed";
    TColorConsole second;
    EXPECT_EQ(ErrorText<std::runtime_error>(
                  [&] { second.SetOptions(second.Options().With(coStdInput)); }),
              "TConsole.SetOptions: Standard Input is already open");
}
