#pragma once

#include "model/Document.h"
#include "recovery/JournalFile.h"
#include "recovery/JournalRecords.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// Keeps a document's unsaved changes in a journal as they are made: each edit is noted in memory
// as it happens, and the notes go to disk together a moment after the first of them, so that
// typing costs no disk work and a long text is never copied for a write. A journal that has grown
// past the text is written anew as the whole text. A save, a new or opened document and a clean
// end remove the journal; a kill leaves it for the next start to offer.
class RecoveryRecorder final : public QObject {
public:
    // `fileName` names the document's file, empty while it has none.
    RecoveryRecorder(Document& document, QString folder, std::function<std::string()> fileName);
    // Leaves the journal on disk: only Forget removes it.
    ~RecoveryRecorder() override;

    // Off removes the journal and notes nothing until on again.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    // How long after the first unwritten change the changes are written.
    void SetDelay(std::chrono::milliseconds delay);
    std::chrono::milliseconds Delay() const { return delay_; }

    // Writes the changes not yet on disk.
    void WriteNow();
    // Removes the journal: the changes were saved or dropped, or the program ends cleanly.
    void Forget();

    // Told once when the journal cannot be written, and again only after a write succeeded;
    // editing goes on either way.
    std::function<void(const QString& why)> CannotWrite;
    // The journal now on disk, if any.
    QString JournalPath() const { return journal_ ? journal_->Path() : QString(); }

private:
    void StartOver();
    void Edited(TextPosition at, std::string_view removed, std::string_view inserted);
    void Changed(Document::Changes changes);
    void Schedule();
    journal::Header HeaderNow(bool baseIsFile) const;
    journal::State StateNow() const;
    // The header, the whole text and the state, in place of the journal or as a new one.
    bool WriteWhole(QString& error);
    void Failed(const QString& why);

    Document& document_;
    QString folder_;
    std::function<std::string()> fileName_;
    bool enabled_ = true;
    QTimer timer_;
    std::chrono::milliseconds delay_{1000};
    std::unique_ptr<JournalFile> journal_;
    // The header a new journal of edits starts with, naming the base they apply to, and the
    // records not yet on disk.
    journal::Header header_;
    std::string pending_;
    // No base is known for the edits since a new text came: the first of them writes it whole.
    bool baseKnown_ = false;
    // The edits apply to the saved text (the file, or nothing for a new document).
    bool baseSaved_ = false;
    bool stateChanged_ = false;
    // After a failed write the journal is written anew, as the whole text.
    bool rewrite_ = false;
    bool failing_ = false;
    std::uint64_t textSize_ = 0;
    std::int64_t lastChange_ = 0;
    Document::Listening listening_;
    Document::Listening editListening_;
};
