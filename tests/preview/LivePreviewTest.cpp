// The live preview must leave the console exactly as Show would, while writing only the lines
// that changed.
#include "preview/LivePreview.h"
#include "tests/support/JournalDocument.h"
#include "tests/support/LinesOf.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <QTime>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The window's console, growing up to the given rows, which keeps what reached it.
struct PreviewConsole {
    explicit PreviewConsole(int rows) {
        console.SetOptions({coAutoTracking, coCheckBreak, coLazyWrite, coStdOutput});
        console.SetCols(20);
        console.SetGrowLimit(20LL * rows);
        console.ProcessControlCodes = [this](TConsole& c, const char* bytes, std::uint32_t n) {
            written.append(bytes, n);
            c.WriteText(bytes, n);
        };
    }

    TColorConsole console;
    std::string written;
    PopupPreview preview{console};
    PopupLineArray lines;
};

// The same popup shown afresh on a screen that no window shows, growing as the console does.
struct PreviewScreen {
    explicit PreviewScreen(int rows) {
        screen.SetCols(20);
        screen.SetGrowLimit(20LL * rows);
    }

    ColorScreen screen;
    PopupPreview preview{screen};
    PopupLineArray lines;
};

// Each case runs on a document that the live preview compares line by line, and on the editor's
// text, whose journal names the lines that changed.
struct LivePreviewTest : ::testing::TestWithParam<bool> {
    // Updates the live preview and shows the same text afresh beside it; both screens must hold
    // the same cells, colours and cursor, and the same prepared lines.
    void Type(const std::string& text, TextEncoding encoding = TextEncoding::Windows1252,
              DocumentKind kind = DocumentKind::Popup) {
        live.written.clear();
        StringDocument compared(text);
        journaled.EditTo(text);
        PopupDocument& document = GetParam() ? static_cast<PopupDocument&>(journaled) : compared;
        document.SetEncoding(encoding);
        document.SetKind(kind);
        UpdateBesideShow(document, text);
    }

    void UpdateBesideShow(const PopupDocument& document, const std::string& text) {
        updater.Update(document, identity, live.lines, clock);
        reference.preview.Show(document, identity, reference.lines, false, clock);
        ExpectSameScreen(text);
    }

    void ExpectSameScreen(const std::string& text) const {
        const ColorScreen& a = live.console.Cells();
        const ColorScreen& b = reference.screen;
        EXPECT_EQ(a.Rows(), b.Rows()) << text;
        EXPECT_EQ(a.CursorRow(), b.CursorRow()) << text;
        EXPECT_EQ(a.CursorCol(), b.CursorCol()) << text;
        EXPECT_EQ(live.lines.kind, reference.lines.kind) << text;
        EXPECT_EQ(LinesOf(live.lines), LinesOf(reference.lines)) << text;
        for (int r = 0; r < a.Rows(); ++r) {
            ASSERT_EQ(a.RowText(r), b.RowText(r)) << text << " row " << r;
            for (int c = 0; c < a.Cols(); ++c) {
                const TAttr* x = a.Attrs().GetAttr(a.AttrCellAt(c, r));
                const TAttr* y = b.Attrs().GetAttr(b.AttrCellAt(c, r));
                ASSERT_TRUE(x->Color() == y->Color() && x->BkColor() == y->BkColor() &&
                            x->Bold() == y->Bold() && x->Underline() == y->Underline() &&
                            x->Italic() == y->Italic() && x->StrikeOut() == y->StrikeOut())
                    << text << " cell " << c << "," << r;
                ASSERT_EQ(a.CharAt(c, r), b.CharAt(c, r)) << text << " cell " << c << "," << r;
                const std::u32string* marksA = a.MarksAt(c, r);
                const std::u32string* marksB = b.MarksAt(c, r);
                ASSERT_EQ(marksA == nullptr, marksB == nullptr)
                    << text << " cell " << c << "," << r;
                if (marksA != nullptr) {
                    EXPECT_EQ(*marksA, *marksB) << text << " cell " << c << "," << r;
                }
            }
        }
    }

    Identity identity = SampleIdentity();
    PreviewClock clock{[] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); },
                       QLocale(QLocale::English, QLocale::UnitedStates)};
    PreviewConsole live{110};
    PreviewScreen reference{110};
    LivePreview updater{live.console, live.preview};
    JournalDocument journaled;
};

INSTANTIATE_TEST_SUITE_P(Documents, LivePreviewTest, ::testing::Values(false, true),
                         [](const auto& tried) { return tried.param ? "Journaled" : "Compared"; });

const std::string Long(35, 'L'); // with the nick, two rows of 20 columns

} // namespace

// Each step edits the text before it; the console is compared with a fresh Show after each, and
// what was written shows that only the changed lines were rendered.
TEST_P(LivePreviewTest, RendersOnlyWhatChangedAndEndsAsShowWould) {
    struct Step {
        std::string text;
        std::string written;
    };
    const std::vector<Step> steps = {
        {"one\r\ntwo\r\nthree", "<Alpha> one\r\n<Alpha> two\r\n<Alpha> three\r\n"},
        {"one\r\ntwX\r\nthree", "<Alpha> twX\r\n"},
        {"one\r\n" + Long + "\r\nthree", "<Alpha> " + Long + "\r\n"},
        {"one\r\nt\r\nthree", "<Alpha> t\r\n"},
        {"zero\r\none\r\nt\r\nthree", "<Alpha> zero\r\n"},
        {"zero\r\nt\r\nthree", ""},
        {"zero\r\nt\r\nthree\r\n" + Long, "<Alpha> " + Long + "\r\n"},
        {"zero\r\nt", ""},
        {"\x03"
         "4,1zero\x02"
         "bold\r\nt\x03",
         "<Alpha> zerobold\r\n<Alpha> t\r\n"},
        {"a\r\n\r\nb", "<Alpha> a\r\n"},
        {"a\r\n$1\r\nb", "<Alpha> Beta\r\n<Alpha> b\r\n"},
        {"", "<Alpha> \r\n"},
    };
    for (const Step& step : steps) {
        Type(step.text);
        EXPECT_EQ(live.written, step.written) << step.text;
    }
}

// A popup of the most lines loses its last line when one is split, and gets it back when they
// are joined again; the lines in between only move.
TEST_P(LivePreviewTest, SplittingAndJoiningInAPopupOfTheMostLines) {
    const auto popup = [](const std::string& line50) {
        std::string text;
        for (int i = 0; i < 101; ++i)
            text += (i == 50 ? line50 : "l" + std::to_string(i)) + "\r\n";
        return text;
    };
    Type(popup("l50"));
    Type(popup("l5\r\n0"));
    EXPECT_EQ(live.written, "<Alpha> l5\r\n<Alpha> 0\r\n");
    Type(popup("l50"));
    EXPECT_EQ(live.written, "<Alpha> l50\r\n<Alpha> l100\r\n");
    Type(popup("l50 " + Long));
    EXPECT_EQ(live.written, "<Alpha> l50 " + Long + "\r\n");
}

// A new "$1" nick changes the lines that hold it; a new own nick, every line.
TEST_P(LivePreviewTest, IdentityChanges) {
    Type("$1\r\nplain");
    identity.TargetNick = "Gamma";
    Type("$1\r\nplain");
    EXPECT_EQ(live.written, "<Alpha> Gamma\r\n");
    identity.TargetNick.clear();
    Type("$1\r\nplain");
    EXPECT_EQ(live.written, "<Alpha> \r\n");
    identity.Nick = "<Omega> ";
    Type("x\r\nplain");
    EXPECT_EQ(live.written, "<Omega> x\r\n<Omega> plain\r\n");
}

// A line that reads the clock is rendered again when the time has moved on; the others are not.
TEST_P(LivePreviewTest, LinesWithTheTimeFollowTheClock) {
    Type("at $time\r\nplain");
    clock.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)); };
    Type("at $time\r\nplain");
    EXPECT_EQ(live.written, "<Alpha> at 7:08:10 AM\r\n");
}

// A popup that outgrows the grid turns the ring as Show does; once it fits again the live
// preview starts over and keeps step.
TEST_P(LivePreviewTest, APopupLongerThanTheGrid) {
    std::string longPopup;
    for (int i = 0; i < 25; ++i)
        longPopup += Long + "\r\n";
    Type("a\r\nb");
    Type(longPopup);
    Type("a\r\nb");
    Type("a\r\nc");
    EXPECT_EQ(live.written, "<Alpha> c\r\n");
}

// At the grid's end a line goes in only where Show is sure of room for it, counting each byte
// a cell: four wide characters take one row, but their twelve bytes might take two.
TEST_P(LivePreviewTest, AtTheEndOfTheGridTheLastLineGoesInOnlyWhereShowPutsIt) {
    std::string art;
    for (int i = 0; i < 108; ++i)
        art += "x\r\n";
    Type(art + "abc", TextEncoding::Utf8, DocumentKind::Art);
    Type(art + "\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2", TextEncoding::Utf8,
         DocumentKind::Art);
    Type(art + "abc", TextEncoding::Utf8, DocumentKind::Art);
}

// Something else drew in the console: everything is rendered again.
TEST_P(LivePreviewTest, AfterForgetEverythingIsRendered) {
    Type("a\r\nb");
    live.preview.Show(StringDocument("other"), identity, live.lines, true);
    updater.Forget();
    Type("a\r\nb");
    EXPECT_EQ(live.written, "<Alpha> a\r\n<Alpha> b\r\n");
}

// Another document shown between two looks at the editor: what the editor's journal names since
// the first look says nothing of what the preview holds now.
TEST_P(LivePreviewTest, AnotherDocumentInBetween) {
    Type("a\r\nb\r\nc");
    UpdateBesideShow(StringDocument("x\r\ny\r\nz"), "x y z");
    Type("a\r\nb\r\nC");
}

// The rules and the encoding give the same text other cells: a change of either renders
// everything, and lines that only move keep their wide characters and combining marks.
TEST_P(LivePreviewTest, UnderEitherRulesAndInEitherEncoding) {
    const std::string art = "\x1D"
                            "it\x16"
                            "rev\x04"
                            "FF8800"
                            "hex\x1E"
                            "\xE2\x96\x88\xE6\xBC\xA2"
                            "e\xCC\x81";
    Type(art + "\r\nb", TextEncoding::Utf8);
    live.preview.SetRules(PreviewRules::Modern);
    reference.preview.SetRules(PreviewRules::Modern);
    Type(art + "\r\nb", TextEncoding::Utf8);
    EXPECT_EQ(live.written, "<Alpha> itrevhex\xE2\x96\x88\xE6\xBC\xA2"
                            "e\xCC\x81\r\n<Alpha> b\r\n");
    Type("top\r\n" + art + "\r\nb", TextEncoding::Utf8);
    EXPECT_EQ(live.written, "<Alpha> top\r\n");
    Type("top\r\n" + art + "\r\nb", TextEncoding::Windows1252);
    Type("\r\n" + art + "\r\nb", TextEncoding::Windows1252);
}

// Art keeps the lines after an empty one, and a change of kind renders everything.
TEST_P(LivePreviewTest, ArtKeepsEveryLineAndTheKindRendersEverything) {
    Type("one\r\n\r\nthree\r\n", TextEncoding::Windows1252, DocumentKind::Art);
    EXPECT_EQ(live.written, "<Alpha> one\r\n<Alpha> \r\n<Alpha> three\r\n");
    Type("one\r\n\r\nthreE\r\n", TextEncoding::Windows1252, DocumentKind::Art);
    EXPECT_EQ(live.written, "<Alpha> threE\r\n");
    Type("one\r\n\r\nthreE\r\n\r\nfive", TextEncoding::Windows1252, DocumentKind::Art);
    EXPECT_EQ(live.written, "<Alpha> \r\n<Alpha> five\r\n");
    Type("one\r\n\r\nthreE\r\n\r\nfive", TextEncoding::Windows1252, DocumentKind::Popup);
    EXPECT_EQ(live.written, "<Alpha> one\r\n");
    Type("one\r\n\r\nthreE\r\n\r\nfive", TextEncoding::Windows1252, DocumentKind::Art);
    EXPECT_EQ(live.written,
              "<Alpha> one\r\n<Alpha> \r\n<Alpha> threE\r\n<Alpha> \r\n<Alpha> five\r\n");
}

// Art is played as it is: its '$' and '%' are shading, never placeholders; a popup fills them in.
TEST_P(LivePreviewTest, ArtShowsItsPlaceholdersAsText) {
    Type("$$11$$ a $+ b\r\n%nn $me \r\n", TextEncoding::Windows1252, DocumentKind::Art);
    EXPECT_EQ(live.written, "<Alpha> $$11$$ a $+ b\r\n<Alpha> %nn $me \r\n");
    Type("$$11$$ a $+ b\r\n%nn $me \r\n", TextEncoding::Windows1252, DocumentKind::Popup);
    EXPECT_EQ(live.written, "<Alpha> $Beta1$$ ab\r\n<Alpha>    Beta   Alpha\r\n");
}

// Random edits as the editor makes them: keys, line breaks, joins, pastes, deletions, undo and
// redo, a new text, and at times more edits than the journal keeps, with several between some
// updates. After every update the console holds what Show gives.
TEST_P(LivePreviewTest, RandomEditsEndAsShowWould) {
    std::mt19937 random(22);
    const auto below = [&random](std::size_t n) {
        return static_cast<int>(random() % static_cast<std::uint32_t>(n));
    };
    // Pieces that wrap, end a popup, change the looks, read the clock, take two columns or none.
    const std::vector<std::string> pieces = {
        "a",    "bc", "",      "0123456789abcdefghij", " ",         "\0034,5",     "\x02",
        "\x0F", "$1", "$time", "\xE6\xBC\xA2",         "e\xCC\x81", "\xE2\x96\x88"};
    const auto piece = [&] { return pieces[static_cast<std::size_t>(below(pieces.size()))]; };
    const auto someLines = [&](std::size_t most) {
        std::string lines = piece();
        for (int n = below(most); n > 0; --n)
            lines += "\r\n" + piece() + piece();
        return lines;
    };
    EditorText& text = journaled.Text();
    const auto anywhere = [&] {
        const int line = below(static_cast<std::size_t>(text.LineCount()));
        return TextPosition{line, below(text.Line(line).size() + 1)};
    };
    const auto edit = [&] {
        const TextPosition at = anywhere();
        switch (below(12)) {
        case 0:
        case 1:
        case 2:
            text.Replace(at, at, piece(), EditorText::Edit::Typing);
            break;
        case 3:
            text.Replace(at, at, "\r\n");
            break;
        case 4: // Backspace at the start of a line
            if (at.line > 0)
                text.Replace({at.line - 1, static_cast<int>(text.Line(at.line - 1).size())},
                             {at.line, 0}, "", EditorText::Edit::Erasing);
            break;
        case 5:
            text.Replace(at, at, someLines(6));
            break;
        case 6: {
            const TextPosition other = anywhere();
            text.Replace(std::min(at, other), std::max(at, other), "");
            break;
        }
        case 7:
            text.Undo();
            break;
        case 8:
            text.Redo();
            break;
        case 9:
            if (below(4) == 0)
                text.Reset(someLines(110));
            break;
        case 10:
            // More edits than the journal keeps: the next update reads every line.
            if (below(8) == 0) {
                for (int i = 0; i < 5000; ++i) {
                    text.Replace({0, 0}, {0, 0}, "x", EditorText::Edit::Typing);
                    text.Replace({0, 0}, {0, 1}, "", EditorText::Edit::Erasing);
                }
            }
            break;
        default:
            text.Replace(at, {at.line, static_cast<int>(text.Line(at.line).size())}, piece());
        }
    };
    const struct {
        DocumentKind kind;
        TextEncoding encoding;
        PreviewRules rules;
    } runs[] = {{DocumentKind::Popup, TextEncoding::Windows1252, PreviewRules::Classic},
                {DocumentKind::Popup, TextEncoding::Utf8, PreviewRules::Modern},
                {DocumentKind::Art, TextEncoding::Windows1252, PreviewRules::Modern},
                {DocumentKind::Art, TextEncoding::Utf8, PreviewRules::Classic}};
    for (const auto& run : runs) {
        live.preview.SetRules(run.rules);
        reference.preview.SetRules(run.rules);
        journaled.SetKind(run.kind);
        journaled.SetEncoding(run.encoding);
        text.Reset(someLines(30));
        for (int update = 0; update < 150; ++update) {
            for (int edits = below(3) == 0 ? 1 + below(5) : 1; edits > 0; --edits)
                edit();
            SCOPED_TRACE(::testing::Message()
                         << "kind " << static_cast<int>(run.kind) << ", encoding "
                         << static_cast<int>(run.encoding) << ", update " << update);
            StringDocument compared(text.Text());
            compared.SetKind(run.kind);
            compared.SetEncoding(run.encoding);
            UpdateBesideShow(GetParam() ? static_cast<const PopupDocument&>(journaled) : compared,
                             text.Text());
            if (HasFailure())
                return;
        }
    }
}

// Long lines that repeat their rows keep one copy of the blocks of rows that are alike; a key
// that makes a block differ, or alike again, still renders only the line it changed.
TEST(LivePreview, RowsThatShareTheirStorageDoNotMakeEveryKeyRenderEverything) {
    const Identity identity = SampleIdentity();
    const PreviewClock clock{[] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); },
                             QLocale(QLocale::English, QLocale::UnitedStates)};
    PreviewConsole console(10000);
    LivePreview updater{console.console, console.preview};
    const auto popup = [](char changed) {
        std::string text;
        for (int line = 0; line < 20; ++line) {
            std::string row(4000, 'x');
            if (line == 10)
                row[2000] = changed;
            text += row + "\r\n";
        }
        return text;
    };
    const std::string keys = "xyxzx";
    for (std::size_t key = 0; key < keys.size(); ++key) {
        console.written.clear();
        StringDocument document(popup(keys[key]));
        updater.Update(document, identity, console.lines, clock);
        if (key > 0) {
            EXPECT_LT(console.written.size(), 4100u) << key;
        }
    }
}
