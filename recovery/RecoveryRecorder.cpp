#include "recovery/RecoveryRecorder.h"

#include <QDateTime>
#include <algorithm>

namespace {

// A journal this much past its text is written anew; below it, rewriting costs more than it saves.
constexpr std::uint64_t CompactionSlack = 1u << 20;
constexpr std::chrono::milliseconds RetryDelay(10000);

} // namespace

RecoveryRecorder::RecoveryRecorder(Document& document, QString folder,
                                   std::function<std::string()> fileName)
    : document_(document)
    , folder_(std::move(folder))
    , fileName_(std::move(fileName)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryRecorder::WriteNow);
    listening_ = document_.Listen([this](Document::Changes changes) { Changed(changes); });
    editListening_ =
        document_.ListenEdits([this](TextPosition at, std::string_view removed,
                                     std::string_view inserted) { Edited(at, removed, inserted); });
    StartOver();
}

RecoveryRecorder::~RecoveryRecorder() = default;

void RecoveryRecorder::SetEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    Forget();
    if (on)
        StartOver();
}

void RecoveryRecorder::SetDelay(std::chrono::milliseconds delay) {
    delay_ = delay;
}

journal::Header RecoveryRecorder::HeaderNow(bool baseIsFile) const {
    journal::Header header;
    header.fileName = fileName_();
    header.encoding = document_.Encoding();
    header.kind = document_.Kind();
    header.started = QDateTime::currentMSecsSinceEpoch();
    header.baseIsFile = baseIsFile;
    return header;
}

journal::State RecoveryRecorder::StateNow() const {
    return {document_.Edit().Caret(), document_.Encoding(), document_.Kind(), lastChange_};
}

// The text as it is now is what the coming edits apply to: the file when it holds the text,
// else the text itself, written whole.
void RecoveryRecorder::StartOver() {
    Forget();
    if (!enabled_)
        return;
    const EditorText& text = document_.Text();
    textSize_ = journal::SizeOf(text);
    baseKnown_ = true;
    const bool titled = !fileName_().empty();
    baseSaved_ = document_.AtSaved() && (titled || textSize_ == 0);
    if (baseSaved_) {
        header_ = HeaderNow(titled);
        header_.baseSize = textSize_;
        header_.baseFingerprint = journal::FingerprintOf(text);
        return;
    }
    header_ = HeaderNow(false);
    pending_ = journal::SnapshotRecord(text);
    lastChange_ = QDateTime::currentMSecsSinceEpoch();
    Schedule();
}

void RecoveryRecorder::Changed(Document::Changes changes) {
    if (!enabled_)
        return;
    if ((changes & Document::TextReplaced) != 0) {
        // An opened file is marked saved right after: the base is known then, not before.
        Forget();
        baseKnown_ = false;
    }
    if ((changes & Document::SavedChanged) != 0) {
        StartOver();
        return;
    }
    if ((changes & (Document::CaretMoved | Document::EncodingChanged | Document::KindChanged)) !=
        0) {
        stateChanged_ = true;
        if (journal_ || !pending_.empty())
            Schedule();
    }
}

void RecoveryRecorder::Edited(TextPosition at, std::string_view removed,
                              std::string_view inserted) {
    if (!enabled_)
        return;
    lastChange_ = QDateTime::currentMSecsSinceEpoch();
    if (!baseKnown_) {
        // The text before this edit is gone: the text after it is the base, written whole.
        Forget();
        baseKnown_ = true;
        baseSaved_ = false;
        header_ = HeaderNow(false);
        textSize_ = journal::SizeOf(document_.Text());
        pending_ = journal::SnapshotRecord(document_.Text());
        Schedule();
        return;
    }
    textSize_ += inserted.size();
    textSize_ -= removed.size();
    pending_ += journal::EditRecord(at, journal::EndOf(at, removed), inserted);
    Schedule();
}

// The first unwritten change starts the clock; later ones do not put the write off, so that
// steady typing is written as often as the delay says. After a failed write the folder is tried
// less often, since each try writes the whole text.
void RecoveryRecorder::Schedule() {
    if (!timer_.isActive())
        timer_.start(failing_ ? std::max(delay_, RetryDelay) : delay_);
}

void RecoveryRecorder::WriteNow() {
    timer_.stop();
    if (!enabled_ || (pending_.empty() && !rewrite_ && !(journal_ && stateChanged_)))
        return;
    // Back at what the file holds: nothing to recover, and the next edits apply to the file.
    if (baseSaved_ && document_.AtSaved()) {
        Forget();
        return;
    }
    QString error;
    bool written = false;
    if (rewrite_) {
        written = WriteWhole(error);
    } else {
        std::string records = std::move(pending_);
        pending_.clear();
        records += journal::StateRecord(StateNow());
        if (journal_) {
            written = journal_->Append(records, error);
        } else {
            journal_ =
                JournalFile::Create(folder_, journal::HeaderRecord(header_) + records, error);
            written = journal_ != nullptr;
        }
    }
    stateChanged_ = false;
    if (written && journal_->Size() > textSize_ + CompactionSlack)
        written = WriteWhole(error);
    if (!written) {
        Failed(error);
        return;
    }
    failing_ = false;
}

bool RecoveryRecorder::WriteWhole(QString& error) {
    pending_.clear();
    journal::Header header = header_;
    header.baseIsFile = false;
    const std::string bytes = journal::HeaderRecord(header) +
                              journal::SnapshotRecord(document_.Text()) +
                              journal::StateRecord(StateNow());
    if (journal_) {
        if (!journal_->Rewrite(bytes, error))
            return false;
    } else {
        journal_ = JournalFile::Create(folder_, bytes, error);
        if (!journal_)
            return false;
    }
    rewrite_ = false;
    return true;
}

// What is on disk no longer follows the text: the next write, at the next change, puts the whole
// text there.
void RecoveryRecorder::Failed(const QString& why) {
    pending_.clear();
    rewrite_ = true;
    if (!failing_ && CannotWrite)
        CannotWrite(why);
    failing_ = true;
}

void RecoveryRecorder::Forget() {
    timer_.stop();
    pending_.clear();
    stateChanged_ = false;
    rewrite_ = false;
    if (journal_)
        journal_->Remove();
    journal_.reset();
}
