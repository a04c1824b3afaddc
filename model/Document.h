#pragma once

#include "model/DocumentKind.h"
#include "model/EditControl.h"
#include "model/PopupDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The document the program owns: its text with the caret, the selection, undo and the journal of
// changed lines (the EditControl), how its bytes read, what it is played as, and whether its file
// holds it. The editor, the Draw view, the live preview, the title, the line meter and the menus
// are views of it: each listens, and hears of each change once, in the order it started
// listening. A transaction gathers what one user action changes (a step of a stroke, a line of
// cells, a fill) into one notification.
class Document final : public PopupDocument {
public:
    // What a notification tells, as flags: a transaction tells them together.
    enum Change : unsigned {
        TextChanged = 1,
        CaretMoved = 2,
        EncodingChanged = 4,
        KindChanged = 8,
        // A new text with no history (New, Open): views that keep places in the text start over.
        TextReplaced = 16,
        SavedChanged = 32,
    };
    using Changes = unsigned;
    using Listener = std::function<void(Changes)>;
    // Hears of each edit of the text as it happens, undo and redo included: where, what went,
    // what came.
    using EditListener =
        std::function<void(TextPosition at, std::string_view removed, std::string_view inserted)>;

    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The listener hears of changes for as long as this lives, and never after, whichever of the
    // two goes first.
    class Listening {
    public:
        Listening() = default;
        Listening(Listening&& other) noexcept = default;
        Listening& operator=(Listening&& other) noexcept;
        ~Listening();

    private:
        friend class Document;
        struct Listeners;
        Listening(std::weak_ptr<Listeners> listeners, std::uint64_t id);
        void Stop();
        std::weak_ptr<Listeners> listeners_;
        std::uint64_t id_ = 0;
    };
    [[nodiscard]] Listening Listen(Listener listener);
    [[nodiscard]] Listening ListenEdits(EditListener listener);

    // Changes made while one lives reach the listeners once, when the outermost ends.
    class Transaction {
    public:
        explicit Transaction(Document& document);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Document& document_;
    };

    // Editing goes through the control; its changes reach the listeners.
    EditControl& Edit() { return control_; }
    const EditControl& Edit() const { return control_; }
    const EditorText& Text() const { return control_.Text(); }

    // A new text with no undo history and the caret at its start.
    void SetAllText(std::string_view bytes);
    // Whether the file holds the text as it is; see EditorText.
    bool AtSaved() const { return control_.Text().AtSaved(); }
    void MarkSaved();
    void ForgetSaved();

    void Clear() override;
    int LineCount() const override;
    std::string GetLine(int index) const override;
    bool LineIs(int index, std::string_view text) const override;
    void SetLine(int index, std::string_view text) override;
    void AddLine(std::string_view text) override;
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    int GetCaret() const override;
    void SetCaret(int offset) override;
    TextEncoding Encoding() const override { return control_.Encoding(); }
    // Reads the same bytes the other way; nothing in the text changes.
    void SetEncoding(TextEncoding encoding) override;
    DocumentKind Kind() const override { return kind_; }
    void SetKind(DocumentKind kind) override;
    const EditorText* Journal() const override { return &control_.Text(); }

private:
    void Tell(Changes changes);

    EditControl control_;
    DocumentKind kind_ = DocumentKind::Popup;
    std::shared_ptr<Listening::Listeners> listeners_;
    int transactions_ = 0;
    Changes held_ = 0;
};
