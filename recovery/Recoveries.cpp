/*
 * Finds journals left behind, rebuilds the document each describes and puts it into an open one.
 * TakeLeftJournals reads just the headers; Rebuild later takes the full contents with the base
 * text and gives the edits that fit, following line lengths instead of the text itself.
 * PutRecovered then makes those edits, so its document must hold the same base that Rebuild was
 * given.
 */
#include "recovery/Recoveries.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr std::string_view LineBreak = "\r\n";

// The lengths of a text's lines, followed through edits, to tell whether each edit fits the text
// without keeping a copy of it.
class LineLengths {
public:
    explicit LineLengths(const EditorText& text) {
        lengths_.reserve(static_cast<std::size_t>(text.LineCount()));
        for (int i = 0; i < text.LineCount(); ++i)
            lengths_.push_back(text.Line(i).size());
    }
    explicit LineLengths(std::string_view text)
        : lengths_(Pieces(text)) {}

    // False, changing nothing, when the edit does not fit the text.
    bool Apply(const journal::Edit& edit) {
        // Both ends are tested before anything changes. That `from` does not come after `to` is
        // taken as given; ReadRecord has refused such edits.
        if (!Inside(edit.from) || !Inside(edit.to))
            return false;
        const auto from = static_cast<std::size_t>(edit.from.line);
        const auto to = static_cast<std::size_t>(edit.to.line);
        const std::size_t kept = lengths_[to] - static_cast<std::size_t>(edit.to.column);
        std::vector<std::size_t> pieces = Pieces(edit.inserted);
        pieces.front() += static_cast<std::size_t>(edit.from.column);
        pieces.back() += kept;
        lengths_.erase(lengths_.begin() + static_cast<std::ptrdiff_t>(from),
                       lengths_.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        lengths_.insert(lengths_.begin() + static_cast<std::ptrdiff_t>(from), pieces.begin(),
                        pieces.end());
        return true;
    }
    // Relies on there being at least one line, which Pieces gives even for empty text and Apply
    // preserves.
    TextPosition Clamped(TextPosition at) const {
        const int line = std::clamp(at.line, 0, static_cast<int>(lengths_.size()) - 1);
        const auto length = static_cast<int>(lengths_[static_cast<std::size_t>(line)]);
        return {line, std::clamp(at.column, 0, length)};
    }

private:
    // Gives one length more than there are breaks: empty text gives a single 0, and "ab" with a
    // break after it gives 2 and 0.
    static std::vector<std::size_t> Pieces(std::string_view text) {
        std::vector<std::size_t> pieces;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(LineBreak, start);
            if (end == std::string_view::npos) {
                pieces.push_back(text.size() - start);
                return pieces;
            }
            pieces.push_back(end - start);
            start = end + LineBreak.size();
        }
    }
    // A column equal to the length is inside: it is the end of the line, where text can be added.
    bool Inside(TextPosition at) const {
        return at.line >= 0 && static_cast<std::size_t>(at.line) < lengths_.size() &&
               at.column >= 0 &&
               static_cast<std::size_t>(at.column) <= lengths_[static_cast<std::size_t>(at.line)];
    }

    std::vector<std::size_t> lengths_;
};

std::string Bytes(std::size_t count) {
    return count == 1 ? "1 byte" : std::to_string(count) + " bytes";
}

} // namespace

std::vector<LeftJournal> TakeLeftJournals(const QString& folder) {
    std::vector<LeftJournal> left;
    const QFileInfoList names =
        QDir(folder).entryInfoList({QStringLiteral("*.journal")}, QDir::Files, QDir::Time);
    for (const QFileInfo& name : names) {
        std::unique_ptr<JournalFile> file = JournalFile::TakeOver(name.filePath());
        if (!file)
            continue;
        const std::string bytes = file->ReadAll();
        // The header is enough to offer the journal; the held file stays with the result, so its
        // records can be read later.
        const journal::Contents contents = journal::Read(bytes, true);
        if (!contents.header)
            continue;
        left.push_back({std::move(file), *contents.header, name.lastModified()});
    }
    return left;
}

void PutRecovered(Document& document, const Recovered& recovered) {
    {
        const Document::Transaction change(document);
        // The journal's own text must go in before the edits, whose positions count in it. Without
        // one, they apply to what the document already holds.
        if (recovered.text)
            document.Edit().Replace({}, document.Text().End(), *recovered.text);
        document.Edit().Apply(recovered.edits, recovered.text.has_value());
        // Fitted only now, since the caret belongs to the text after the edits.
        const TextPosition caret = document.Text().Clamp(recovered.caret);
        document.Edit().Select(caret, caret);
    }
    // After the text: another kind reads the line ends of the text it finds.
    document.SetEncoding(recovered.encoding);
    document.SetKind(recovered.kind);
}

// A file's journal with no records yet still needs its base; an untitled one, or one without a
// header, does not.
bool NeedsBase(const journal::Contents& contents) {
    return contents.header && contents.header->baseIsFile &&
           std::none_of(contents.records.begin(), contents.records.end(),
                        [](const auto& r) { return r.kind == journal::Record::Kind::Snapshot; });
}

std::optional<Recovered> Rebuild(const journal::Contents& contents, const EditorText& base,
                                 std::string& problem) {
    if (!contents.header) {
        problem = "The recovery file cannot be read.";
        return std::nullopt;
    }
    const journal::Header& header = *contents.header;
    // The edits after the last full text are all that count.
    auto first = contents.records.begin();
    // With no snapshot this stays at the first record, so all of them count.
    for (auto record = contents.records.begin(); record != contents.records.end(); ++record) {
        if (record->kind == journal::Record::Kind::Snapshot)
            first = record;
    }
    Recovered recovered;
    if (first != contents.records.end() && first->kind == journal::Record::Kind::Snapshot)
        recovered.text = first->snapshot;
    const bool fromFile = !recovered.text && header.baseIsFile;
    // Tested only when the edits rest on the file: a journal with a snapshot can be rebuilt
    // however the file has changed. The size goes first and spares the fingerprint when it
    // differs.
    if (fromFile && (journal::SizeOf(base) != header.baseSize ||
                     journal::FingerprintOf(base) != header.baseFingerprint)) {
        problem = header.fileName + " has changed since the unsaved changes were made to it.";
        return std::nullopt;
    }
    // An untitled document's edits start from nothing.
    const EditorText nothing;
    // The lengths must start from the very text PutRecovered will edit, or the checks below would
    // pass edits that do not fit it.
    LineLengths lines =
        recovered.text ? LineLengths(*recovered.text) : LineLengths(fromFile ? base : nothing);
    // The edits start from nothing but the base holds something, so an empty text is given for
    // PutRecovered to replace it with.
    if (!recovered.text && !fromFile && base.End() != TextPosition{})
        recovered.text = std::string();
    recovered.encoding = header.encoding;
    recovered.kind = header.kind;
    std::size_t unapplied = 0;
    for (auto record = first; record != contents.records.end(); ++record) {
        // Each edit's positions count in the text the one before it left, so after one that does
        // not fit, no later record is used.
        if (unapplied > 0) {
            ++unapplied;
            continue;
        }
        switch (record->kind) {
        case journal::Record::Kind::Snapshot:
            break;
        case journal::Record::Kind::State:
            recovered.caret = record->state.caret;
            recovered.encoding = record->state.encoding;
            recovered.kind = record->state.kind;
            break;
        case journal::Record::Kind::Edit:
            if (lines.Apply(record->edit))
                recovered.edits.push_back(
                    {record->edit.from, record->edit.to, record->edit.inserted});
            else
                ++unapplied;
            break;
        }
    }
    recovered.caret = lines.Clamped(recovered.caret);
    if (contents.damagedBytes > 0)
        recovered.lost = "the last " + Bytes(contents.damagedBytes) +
                         " of the recovery file were cut short or damaged";
    // Both losses can occur together and are joined: "the last 20 bytes of the recovery file were
    // cut short or damaged; 2 changes at its end do not fit the text".
    if (unapplied > 0)
        recovered.lost += std::string(recovered.lost.empty() ? "" : "; ") +
                          std::to_string(unapplied) +
                          (unapplied == 1 ? " change at its end does" : " changes at its end do") +
                          " not fit the text";
    return recovered;
}
