#pragma once

#include "model/Document.h"
#include "recovery/Recoveries.h"

#include <QObject>
#include <chrono>
#include <memory>
#include <vector>

class FileCommands;
class RecoveryBar;
class RecoveryRecorder;
class TForm1;
class UserMessages;

// The window's side of recovery: keeps the document's unsaved changes in the state folder while
// recovery is on, offers back at start the documents of programs that ended without a word (and
// those of a file when it is opened), and removes the journal at a clean end.
class CrashRecovery final : public QObject {
    Q_OBJECT
public:
    CrashRecovery(TForm1& form, Document& document, FileCommands& fileCommands,
                  UserMessages& messages);
    // A clean end: the changes were saved or dropped.
    ~CrashRecovery() override;

    // As the preferences keep them.
    bool Enabled() const;
    std::chrono::milliseconds Delay() const;
    void SetEnabled(bool on);
    void SetDelay(std::chrono::milliseconds delay);

    RecoveryBar& Bar() { return *bar_; }
    RecoveryRecorder& Recorder() { return *recorder_; }

    // The offers' places in the bar: Recover, Discard (asks once more) and Later.
    void Recover(std::size_t offer);
    void Discard(std::size_t offer);
    void Later(std::size_t offer);

private:
    void Offer(std::vector<LeftJournal> journals);
    void OfferForOpenedFile();
    void ShowOffers();
    QString DocumentName(const LeftJournal& journal) const;

    TForm1& form_;
    Document& document_;
    FileCommands& fileCommands_;
    UserMessages& messages_;
    QString folder_;
    std::unique_ptr<RecoveryRecorder> recorder_;
    RecoveryBar* bar_;
    std::vector<LeftJournal> offers_;
    // A new text came and its file is not yet known to hold it.
    bool opening_ = false;
    bool recovering_ = false;
    Document::Listening listening_;
};
