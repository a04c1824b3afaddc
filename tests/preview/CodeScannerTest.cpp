/*
 * Checks how the scanner turns an array of lines into single characters, runs of text and the
 * digits of colour codes. The reads share one state, which holds the current character, text read
 * too far and the flags for a new line and the end. A read comes first and puts a character into
 * Current; parsing a colour code or taking a run of text goes on from there. A callback counts the
 * line ends, which shows when the scanner really steps to the next line.
 */
#include "preview/CodeScanner.h"
#include "model/ControlCodes.h"
#include "tests/support/LinesOf.h"

#include <gtest/gtest.h>

namespace {

// The scanner reads lines that are complete before it starts.
struct Scan {
    explicit Scan(std::initializer_list<std::string> text)
        : lines(Lines(text)) {}
    PopupLineArray lines;
    ScanState state;
    int lineBreaks = 0;
    // Stands last because it is built from lines and state. The callback keeps the address of this
    // Scan, so a copy would go on counting in the first one.
    CodeScanner scanner{lines, state, [this] { ++lineBreaks; }};
};

} // namespace

// In "12,3x" the x is read in search of a second digit and comes back in passOn; in "4,12x" two
// digits are enough, so the x is still unread. A next of 'n' is the first letter of the following
// line.
TEST(ParseColorCode, Table) {
    const struct {
        std::string after;
        std::string fore;
        std::string back;
        std::string passOn;
        char next;
    } cases[] = {
        {"4,12x", "4", "12", "", 'x'},
        {"12,3x", "12", "3", "x", 'n'},
        {"123", "12", "?", "3", 'n'},
        {"4,x", "4", "?", ",x", 'n'},
        {"4,\x02", "4", "?", ",", '\x02'},
        {"4\x02", "4", "?", "", '\x02'},
        {"4\x03"
         "5",
         "4", "?", "", '\x03'},
        {"x", "8", "0", "x", 'n'},
        {",5", "8", "0", ",", '5'},
        {"\x03", "8", "0", "", '\x03'},
        {"\x1f", "8", "0", "", '\x1f'},
        {"04x", "04", "?", "x", 'n'},
        // A code that ends its line ends there; the comma stays text of its own line.
        {"", "8", "0", "", 'n'},
        {"4", "4", "?", "", 'n'},
        {"4,", "4", "?", ",", 'n'},
        {"4,1", "4", "1", "", 'n'},
    };
    for (const auto& c : cases) {
        Scan scan({"\x03" + c.after, "next"});
        // The "?" shows whether the background was touched: "4" alone leaves it, while a code
        // without digits sets 8 and 0.
        scan.state.BackDigits = "?";
        scan.state.Current = scan.scanner.ReadPopupChar();
        scan.scanner.ParseColorCode();
        EXPECT_EQ(scan.state.ForeDigits, c.fore) << c.after;
        EXPECT_EQ(scan.state.BackDigits, c.back) << c.after;
        EXPECT_EQ(scan.state.PassOn, c.passOn) << c.after;
        EXPECT_EQ(scan.lineBreaks, 0) << c.after << ": nothing of the next line is taken";
        // What the renderer handles next: the code left in Current, or the next read.
        const char next =
            codes::IsCode(scan.state.Current) ? scan.state.Current : scan.scanner.ReadPopupChar();
        EXPECT_EQ(next, c.next) << c.after;
    }
}

// The step to a new line happens on the read after its last character: 'c' brings the first line
// break, and the fifth read brings the second, finds an empty line and returns 0.
TEST(ReadPopupChar, StepsLinesLazilyAndStopsAtAnEmptyLine) {
    Scan scan({"ab", "cd"});
    std::string read;
    std::vector<bool> started;
    for (int i = 0; i < 5; ++i) {
        read += scan.scanner.ReadPopupChar();
        started.push_back(scan.state.LineStarted);
    }
    // The length is given because the zero byte would otherwise end the literal.
    EXPECT_EQ(read, std::string("abcd\0", 5));
    EXPECT_EQ(started, std::vector<bool>({false, false, true, false, true}));
    EXPECT_TRUE(scan.state.AtEnd);
    EXPECT_EQ(scan.lineBreaks, 2);
    EXPECT_EQ(scan.scanner.ReadPopupChar(), 0);
    EXPECT_EQ(scan.lineBreaks, 2) << "reads after the end write nothing";
}

TEST(ReadPopupChar, EmptyFirstLineIsSteppedOver) {
    Scan scan({"", "x"});
    EXPECT_EQ(scan.scanner.ReadPopupChar(), 'x');
    EXPECT_TRUE(scan.state.LineStarted);
    EXPECT_EQ(scan.lineBreaks, 1);

    // Here the first line is stepped over as well, which gives the one line break, and the empty
    // second line ends the scan.
    Scan empty({});
    EXPECT_EQ(empty.scanner.ReadPopupChar(), 0);
    EXPECT_TRUE(empty.state.AtEnd);
    EXPECT_EQ(empty.lineBreaks, 1);
}

TEST(ReadTextRun, TakesTheTextUpToTheNextCodeWithinItsLine) {
    Scan scan({"ab\x02"
               "cde",
               "f"});
    std::vector<std::string> read;
    for (char c = scan.scanner.ReadPopupChar(); !scan.state.AtEnd;
         c = scan.scanner.ReadPopupChar()) {
        if (codes::IsCode(c)) {
            read.emplace_back(1, c);
            continue;
        }
        read.emplace_back(scan.scanner.ReadTextRun());
        // The run includes the character already read and leaves Current on its last one, so the
        // next read returns what follows the run.
        EXPECT_EQ(scan.state.Current, read.back().back());
    }
    EXPECT_EQ(read, std::vector<std::string>({"ab", "\x02", "cde", "f"}));
    EXPECT_EQ(scan.lineBreaks, 2);
}
