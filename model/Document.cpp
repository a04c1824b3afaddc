/*
 * Wraps the edit control and turns its callbacks, and the document's own changes, into
 * notifications. Change flags pass through Tell, which delivers them at once or, while a
 * transaction is open, gathers them in held_ until the outermost one ends. Edits of the text take
 * another path: they reach their listeners immediately, transaction or not. The listener lists sit
 * in a shared block that the handles refer to weakly, so a handle may outlive the document.
 */
#include "model/Document.h"

#include <algorithm>
#include <utility>

// Both lists draw ids from one counter, so an id names at most one entry across the two and Stop
// can search both without knowing which kind it ends.
struct Document::Listening::Listeners {
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    struct EditEntry {
        std::uint64_t id;
        EditListener listener;
    };
    std::vector<Entry> entries;
    std::vector<EditEntry> edits;
    std::uint64_t lastId = 0;
};

Document::Listening::Listening(std::weak_ptr<Listeners> listeners, std::uint64_t id)
    : listeners_(std::move(listeners))
    , id_(id) {}

Document::Listening& Document::Listening::operator=(Listening&& other) noexcept {
    if (this != &other) {
        // The old registration must end before its id is overwritten, or its listener would stay
        // in the list with no handle to remove it. The move empties the other handle's pointer, so
        // its destructor removes nothing.
        Stop();
        listeners_ = std::move(other.listeners_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Document::Listening::~Listening() {
    Stop();
}

void Document::Listening::Stop() {
    // The lock fails once the document is gone or the handle is empty, and then there is nothing
    // to erase.
    if (const std::shared_ptr<Listeners> listeners = listeners_.lock()) {
        std::erase_if(listeners->entries,
                      [this](const Listeners::Entry& e) { return e.id == id_; });
        std::erase_if(listeners->edits,
                      [this](const Listeners::EditEntry& e) { return e.id == id_; });
    }
    listeners_.reset();
}

Document::Document()
    : listeners_(std::make_shared<Listening::Listeners>()) {
    // These callbacks capture this, so the document has to stay at one address for as long as the
    // control can call them.
    control_.TextChanged = [this] { Tell(TextChanged); };
    control_.CaretMoved = [this] { Tell(CaretMoved); };
    control_.Text().Edited = [this](TextPosition at, std::string_view removed,
                                    std::string_view inserted) {
        // A listener that stops listening before its turn no longer hears.
        const std::shared_ptr<Listening::Listeners> listeners = listeners_;
        std::vector<std::uint64_t> ids;
        ids.reserve(listeners->edits.size());
        for (const Listening::Listeners::EditEntry& entry : listeners->edits)
            ids.push_back(entry.id);
        for (const std::uint64_t id : ids) {
            const auto entry = std::find_if(listeners->edits.begin(), listeners->edits.end(),
                                            [id](const auto& e) { return e.id == id; });
            if (entry != listeners->edits.end()) {
                // The call runs on a copy: a listener that stops itself erases its entry, and one
                // that registers another may make the vector reallocate, either of which would
                // destroy the function while it runs. Tell copies for the same reason.
                const EditListener listener = entry->listener;
                listener(at, removed, inserted);
            }
        }
    };
}

Document::Listening Document::Listen(Listener listener) {
    const std::uint64_t id = ++listeners_->lastId;
    listeners_->entries.push_back({id, std::move(listener)});
    return Listening(listeners_, id);
}

Document::Listening Document::ListenEdits(EditListener listener) {
    const std::uint64_t id = ++listeners_->lastId;
    listeners_->edits.push_back({id, std::move(listener)});
    return Listening(listeners_, id);
}

Document::Transaction::Transaction(Document& document)
    : document_(document) {
    ++document_.transactions_;
}

Document::Transaction::~Transaction() {
    // The count reaches zero before Tell runs, otherwise Tell would put the flags back into held_.
    // The exchange empties held_ first, so a transaction opened by a listener starts with no old
    // flags.
    if (--document_.transactions_ == 0)
        document_.Tell(std::exchange(document_.held_, 0));
}

void Document::Tell(Changes changes) {
    if (transactions_ > 0) {
        held_ |= changes;
        return;
    }
    if (changes == 0)
        return;
    // A listener may stop listening, or start others, while it hears: each of those it knew
    // of when the change came hears it once, unless it stopped before its turn.
    std::vector<std::uint64_t> ids;
    ids.reserve(listeners_->entries.size());
    for (const Listening::Listeners::Entry& entry : listeners_->entries)
        ids.push_back(entry.id);
    const std::shared_ptr<Listening::Listeners> listeners = listeners_;
    for (const std::uint64_t id : ids) {
        const auto entry = std::find_if(listeners->entries.begin(), listeners->entries.end(),
                                        [id](const auto& e) { return e.id == id; });
        if (entry != listeners->entries.end()) {
            const Listener listener = entry->listener;
            listener(changes);
        }
    }
}

void Document::SetAllText(std::string_view bytes) {
    // The control reports the text and the caret separately, then TextReplaced follows. Held
    // together they arrive as one call with 1 | 2 | 16 = 19.
    const Transaction transaction(*this);
    control_.SetAllText(bytes);
    Tell(TextReplaced);
}

void Document::MarkSaved() {
    control_.Text().MarkSaved();
    Tell(SavedChanged);
}

void Document::ForgetSaved() {
    control_.Text().ForgetSaved();
    Tell(SavedChanged);
}

void Document::SetEncoding(TextEncoding encoding) {
    if (encoding == control_.Encoding())
        return;
    // Changing the encoding selects again inside the control, which reports a caret move; the
    // transaction joins it with EncodingChanged.
    const Transaction transaction(*this);
    control_.SetEncoding(encoding);
    Tell(EncodingChanged);
}

void Document::SetKind(DocumentKind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    Tell(KindChanged);
}

void Document::Clear() {
    SetAllText({});
}

int Document::LineCount() const {
    return Text().LineCount();
}

std::string Document::GetLine(int index) const {
    if (index < 0 || index >= LineCount())
        return {};
    return Text().Line(index);
}

bool Document::LineIs(int index, std::string_view text) const {
    if (index < 0 || index >= LineCount())
        return text.empty();
    return Text().Line(index) == text;
}

void Document::SetLine(int index, std::string_view text) {
    if (index < 0 || index >= LineCount())
        return;
    // The caret and the selection keep their lines and columns, as far as the new line allows.
    const TextPosition anchor = control_.Anchor();
    const TextPosition caret = control_.Caret();
    const Transaction transaction(*this);
    const int length = static_cast<int>(Text().Line(index).size());
    control_.Replace({index, 0}, {index, length}, text);
    control_.Select(Text().Clamp(anchor), Text().Clamp(caret));
}

void Document::AddLine(std::string_view text) {
    const TextPosition end = Text().End();
    // The break follows the text, so the text joins whatever the last line already holds and a new
    // empty line comes after it.
    control_.Replace(end, end, std::string(text) + "\r\n");
}

std::string Document::GetText() const {
    return Text().Text();
}

void Document::SetText(std::string_view text) {
    SetAllText(NormalizeLineBreaks(text));
}

int Document::GetCaret() const {
    // With a selection this is the offset of its start, whichever end the caret is at.
    return static_cast<int>(Text().OffsetOf(control_.SelectionStart()));
}

void Document::SetCaret(int offset) {
    const TextPosition at = Text().PositionOf(offset);
    control_.Select(at, at);
}
