/*
 * Exercises a document that tells its listeners of changes as a number of combined flags, and its
 * edit listeners of each edit as a position, the text removed and the text inserted. A listener
 * stays registered while the handle returned for it lives. The listeners here append to logs, and
 * the tests compare whole logs, so a missing, extra or misplaced notice fails. Transactions hold
 * notices back and merge them into one at the end.
 */
#include "model/Document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Who heard what, in the order heard.
struct Heard {
    std::vector<std::string> log;
    // The listener points back to this object, which must therefore outlive every handle made from
    // it. The tests keep to this by declaring it before their handles.
    Document::Listener As(const std::string& name) {
        return [this, name](Document::Changes changes) {
            log.push_back(name + ":" + std::to_string(changes));
        };
    }
};

} // namespace

TEST(Document, ListenersHearEachChangeOnceInTheOrderTheyCame) {
    Document document;
    Heard heard;
    const Document::Listening first = document.Listen(heard.As("editor"));
    const Document::Listening second = document.Listen(heard.As("canvas"));
    // Outside a transaction one edit gives two rounds: the text change goes to every listener, and
    // then the caret move goes to every listener.
    document.Edit().Replace({}, {}, "a");
    const auto text = std::to_string(Document::TextChanged);
    const auto caret = std::to_string(Document::CaretMoved);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"editor:" + text, "canvas:" + text,
                                                   "editor:" + caret, "canvas:" + caret}));

    heard.log.clear();
    document.SetKind(DocumentKind::Art);
    document.SetKind(DocumentKind::Art);
    // Neither repeating the kind nor setting this encoding on a new document is told to anyone: a
    // setter that changes nothing is silent.
    document.SetEncoding(TextEncoding::Windows1252);
    document.MarkSaved();
    const auto kind = std::to_string(Document::KindChanged);
    const auto saved = std::to_string(Document::SavedChanged);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"editor:" + kind, "canvas:" + kind,
                                                   "editor:" + saved, "canvas:" + saved}));
}

// A stroke of many edits, a new text and another encoding each reach a view as one notice.
TEST(Document, ATransactionIsOneNotice) {
    Document document;
    Heard heard;
    const Document::Listening listening = document.Listen(heard.As("view"));
    {
        const Document::Transaction stroke(document);
        const Document::Transaction nested(document);
        for (int i = 0; i < 100; ++i)
            document.Edit().Replace({}, {}, "x");
        EXPECT_TRUE(heard.log.empty());
    }
    EXPECT_EQ(heard.log,
              (std::vector<std::string>{
                  "view:" + std::to_string(Document::TextChanged | Document::CaretMoved)}));
    heard.log.clear();
    document.SetAllText("new");
    document.SetEncoding(TextEncoding::Utf8);
    EXPECT_EQ(heard.log,
              (std::vector<std::string>{
                  "view:" + std::to_string(Document::TextChanged | Document::CaretMoved |
                                           Document::TextReplaced),
                  "view:" + std::to_string(Document::CaretMoved | Document::EncodingChanged)}));
    // Nothing changed, nothing told.
    heard.log.clear();
    { const Document::Transaction idle(document); }
    EXPECT_TRUE(heard.log.empty());
}

TEST(Document, ListeningEndsWithItsHandleWhicheverGoesFirst) {
    Heard heard;
    auto document = std::make_unique<Document>();
    Document::Listening kept = document->Listen(heard.As("kept"));
    { const Document::Listening gone = document->Listen(heard.As("gone")); }
    // A listener that stops another, and itself, while it hears.
    Document::Listening later;
    Document::Listening self;
    // Called between the other two: it drops the handle of the listener after it, which therefore
    // never hears this change, and then its own, which ends its registration while it is still
    // running. The second change reaches only the first listener.
    self = document->Listen([&](Document::Changes) {
        heard.log.push_back("self");
        later = {};
        self = {};
    });
    later = document->Listen(heard.As("later"));
    document->SetKind(DocumentKind::Art);
    document->SetKind(DocumentKind::Popup);
    const auto kind = std::to_string(Document::KindChanged);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"kept:" + kind, "self", "kept:" + kind}));
    // The document goes first: the handle outlives it harmlessly.
    document.reset();
    kept = {};
}

TEST(Document, LinesAsThePopupDocumentHasThem) {
    Document document;
    document.SetText("a\nb\rc");
    EXPECT_EQ(document.GetText(), "a\r\nb\r\nc");
    document.Edit().Select({0, 1}, {2, 1});
    document.SetLine(1, "bee");
    EXPECT_EQ(document.GetText(), "a\r\nbee\r\nc");
    EXPECT_EQ(document.Edit().Anchor(), (TextPosition{0, 1}));
    EXPECT_EQ(document.Edit().Caret(), (TextPosition{2, 1}));
    // The selection runs from offset 1 to offset 9 of the new text, counting two bytes for each
    // break. The value here is 1, so it isn't the offset of the caret's end of the selection.
    EXPECT_EQ(document.GetCaret(), 1);
    EXPECT_FALSE(document.AtSaved());
    document.MarkSaved();
    EXPECT_TRUE(document.AtSaved());
}

// The editor's screen reader and the recovery journal both hear each edit, undo and redo included,
// as where it was, what went and what came.
TEST(Document, EveryEditListenerHearsEachEdit) {
    Document document;
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The log is held by reference and has to outlive the handle. Both strings come as views and
    // are copied into the entry at once.
    const auto note = [](std::vector<std::string>& log) {
        return [&log](TextPosition at, std::string_view removed, std::string_view inserted) {
            log.push_back(std::to_string(at.line) + ":" + std::to_string(at.column) + " -" +
                          std::string(removed) + " +" + std::string(inserted));
        };
    };
    const Document::Listening one = document.ListenEdits(note(first));
    Document::Listening two = document.ListenEdits(note(second));
    document.Edit().Type("ab");
    document.Edit().Undo();
    two = {};
    document.Edit().Redo();
    EXPECT_EQ(first, (std::vector<std::string>{"0:0 - +ab", "0:0 -ab +", "0:0 - +ab"}));
    EXPECT_EQ(second, (std::vector<std::string>{"0:0 - +ab", "0:0 -ab +"}));
}
