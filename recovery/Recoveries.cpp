#include "recovery/Recoveries.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr std::string_view LineBreak = "\r\n";

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(LineBreak, start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + LineBreak.size();
    }
}

bool Inside(const std::vector<std::string>& lines, TextPosition at) {
    return at.line >= 0 && static_cast<std::size_t>(at.line) < lines.size() && at.column >= 0 &&
           static_cast<std::size_t>(at.column) <= lines[static_cast<std::size_t>(at.line)].size();
}

// False, changing nothing, when the edit does not fit the text.
bool Apply(std::vector<std::string>& lines, const journal::Edit& edit) {
    if (!Inside(lines, edit.from) || !Inside(lines, edit.to))
        return false;
    const auto from = static_cast<std::size_t>(edit.from.line);
    const auto to = static_cast<std::size_t>(edit.to.line);
    const auto fromColumn = static_cast<std::size_t>(edit.from.column);
    const auto toColumn = static_cast<std::size_t>(edit.to.column);
    if (from == to && edit.inserted.find(LineBreak) == std::string::npos) {
        lines[from].replace(fromColumn, toColumn - fromColumn, edit.inserted);
        return true;
    }
    std::vector<std::string> pieces = SplitLines(edit.inserted);
    pieces.front().insert(0, lines[from], 0, fromColumn);
    pieces.back() += std::string_view(lines[to]).substr(toColumn);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
                lines.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(from),
                 std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    return true;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::size_t size = LineBreak.size() * (lines.size() - 1);
    for (const std::string& line : lines)
        size += line.size();
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += LineBreak;
        text += lines[i];
    }
    return text;
}

TextPosition Clamped(const std::vector<std::string>& lines, TextPosition at) {
    const int line = std::clamp(at.line, 0, static_cast<int>(lines.size()) - 1);
    const int length = static_cast<int>(lines[static_cast<std::size_t>(line)].size());
    return {line, std::clamp(at.column, 0, length)};
}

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
        const journal::Contents contents = journal::Read(bytes, true);
        if (!contents.header)
            continue;
        left.push_back({std::move(file), *contents.header, name.lastModified()});
    }
    return left;
}

void PutRecovered(Document& document, const Recovered& recovered) {
    document.SetEncoding(recovered.encoding);
    document.SetKind(recovered.kind);
    const Document::Transaction change(document);
    document.Edit().Replace({}, document.Text().End(), recovered.text);
    const TextPosition caret = document.Text().Clamp(recovered.caret);
    document.Edit().Select(caret, caret);
}

bool NeedsBase(const journal::Contents& contents) {
    return contents.header && contents.header->baseIsFile &&
           std::none_of(contents.records.begin(), contents.records.end(),
                        [](const auto& r) { return r.kind == journal::Record::Kind::Snapshot; });
}

std::optional<Recovered> Rebuild(const journal::Contents& contents, std::string_view base,
                                 std::string& problem) {
    if (!contents.header) {
        problem = "The recovery file cannot be read.";
        return std::nullopt;
    }
    const journal::Header& header = *contents.header;
    // The edits after the last full text are all that count.
    auto first = contents.records.begin();
    for (auto record = contents.records.begin(); record != contents.records.end(); ++record) {
        if (record->kind == journal::Record::Kind::Snapshot)
            first = record;
    }
    const bool fromSnapshot =
        first != contents.records.end() && first->kind == journal::Record::Kind::Snapshot;
    if (!fromSnapshot && header.baseIsFile &&
        (base.size() != header.baseSize ||
         journal::FingerprintOf(base) != header.baseFingerprint)) {
        problem = header.fileName + " has changed since the unsaved changes were made to it.";
        return std::nullopt;
    }
    std::vector<std::string> lines = SplitLines(fromSnapshot ? std::string_view(first->snapshot)
                                                : header.baseIsFile ? base
                                                                    : std::string_view());
    Recovered recovered;
    recovered.encoding = header.encoding;
    recovered.kind = header.kind;
    std::size_t unapplied = 0;
    for (auto record = first; record != contents.records.end(); ++record) {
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
            if (!Apply(lines, record->edit))
                ++unapplied;
            break;
        }
    }
    recovered.caret = Clamped(lines, recovered.caret);
    recovered.text = Joined(lines);
    if (contents.damagedBytes > 0)
        recovered.lost = "the last " + Bytes(contents.damagedBytes) +
                         " of the recovery file were cut short or damaged";
    if (unapplied > 0)
        recovered.lost += std::string(recovered.lost.empty() ? "" : "; ") +
                          std::to_string(unapplied) +
                          (unapplied == 1 ? " change at its end does" : " changes at its end do") +
                          " not fit the text";
    return recovered;
}
