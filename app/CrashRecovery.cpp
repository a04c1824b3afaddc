/*
 * Joins the journals that programs left behind to the bar that offers them, and the recorder of
 * this document to its preferences. Journals taken from the folder are appended to offers_, and
 * ShowOffers turns that list into rows whose buttons come back with their place in it. Recover,
 * Discard and Later drop an entry and rebuild the rows, so that places and rows stay in step. The
 * document's notices lead to further offers when a file is opened, with opening_ and recovering_
 * deciding which notices count.
 */
#include "app/CrashRecovery.h"

#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "app/RecoveryBar.h"
#include "files/FileCommands.h"
#include "platform/OverflowButton.h"
#include "recovery/RecoveryRecorder.h"

#include <QFileInfo>
#include <QLocale>
#include <QToolBar>

namespace {

const QString EnabledKey = QStringLiteral("recovery/on");
const QString DelayKey = QStringLiteral("recovery/delayMs");
constexpr int DefaultDelayMs = 1000;

} // namespace

// The recorder gets a function rather than a name, so the file name is read when it is called and
// follows later changes. The bar and the recorder are set up before the listener and the first
// offers, which use them.
CrashRecovery::CrashRecovery(TForm1& form, Document& document, FileCommands& fileCommands,
                             UserMessages& messages)
    : QObject(&form)
    , form_(form)
    , document_(document)
    , fileCommands_(fileCommands)
    , messages_(messages)
    , folder_(RecoveryFolder())
    , recorder_(std::make_unique<RecoveryRecorder>(
          document, folder_, [&fileCommands] { return fileCommands.FileName().toStdString(); })) {
    auto* holder = new QToolBar(QStringLiteral("Recovery"), &form);
    holder->setObjectName(QStringLiteral("RecoveryToolBar"));
    holder->setMovable(false);
    holder->setFloatable(false);
    NameOverflowButton(*holder, QStringLiteral("More of the recovery bar"));
    bar_ = new RecoveryBar(holder);
    holder->addWidget(bar_);
    form.addToolBar(Qt::TopToolBarArea, holder);
    holder->hide();
    // The toolbar starts hidden, and whenever the bar calls Changed it is shown or hidden by
    // whether the bar holds anything.
    bar_->Changed = [this, holder] { holder->setVisible(!bar_->Empty()); };
    recorder_->SetEnabled(Enabled());
    recorder_->SetDelay(Delay());
    recorder_->CannotWrite = [this](const QString& why) {
        bar_->SetNotice(QStringLiteral("Unsaved changes cannot be kept for recovery (%1). Editing "
                                       "goes on; save to keep your work.")
                            .arg(why));
    };
    // An opened file is marked saved right after its new text comes.
    listening_ = document_.Listen([this](Document::Changes changes) {
        // Both flags may come in one notice, so the new text is noted before the saved state is
        // looked at. The exchange stands before the test of recovering_ and so clears opening_
        // during a recovery too; otherwise a later plain save would pass for the opening of a
        // file.
        if ((changes & Document::TextReplaced) != 0)
            opening_ = true;
        if ((changes & Document::SavedChanged) != 0 && std::exchange(opening_, false) &&
            !recovering_)
            OfferForOpenedFile();
    });
    Offer(TakeLeftJournals(folder_));
}

CrashRecovery::~CrashRecovery() {
    recorder_->Forget();
}

bool CrashRecovery::Enabled() const {
    return Preferences().value(EnabledKey, true).toBool();
}

// Without a stored value the delay is 1000 ms; a stored text that is no number reads as 0.
std::chrono::milliseconds CrashRecovery::Delay() const {
    return std::chrono::milliseconds(Preferences().value(DelayKey, DefaultDelayMs).toInt());
}

// Kept for the next start and passed to the running recorder at once.
void CrashRecovery::SetEnabled(bool on) {
    Preferences().setValue(EnabledKey, on);
    recorder_->SetEnabled(on);
}

void CrashRecovery::SetDelay(std::chrono::milliseconds delay) {
    Preferences().setValue(DelayKey, static_cast<int>(delay.count()));
    recorder_->SetDelay(delay);
}

// New offers go to the end, so the places held by rows already shown stay right until ShowOffers
// replaces them.
void CrashRecovery::Offer(std::vector<LeftJournal> journals) {
    for (LeftJournal& journal : journals)
        offers_.push_back(std::move(journal));
    ShowOffers();
}

// Journals of other files stay free for the programs that open those.
void CrashRecovery::OfferForOpenedFile() {
    // Takes what is free in the folder and then lets go of the journals whose stored name is not
    // exactly this one. With nothing left, the bar is not touched.
    const std::string name = fileCommands_.FileName().toStdString();
    std::vector<LeftJournal> journals = TakeLeftJournals(folder_);
    std::erase_if(journals, [&name](const LeftJournal& j) { return j.header.fileName != name; });
    if (!journals.empty())
        Offer(std::move(journals));
}

QString CrashRecovery::DocumentName(const LeftJournal& journal) const {
    return journal.header.fileName.empty()
               ? QStringLiteral("an untitled document")
               : QFileInfo(QString::fromStdString(journal.header.fileName)).fileName();
}

// Rows are built anew after a change because their buttons hold a place by value: when the first
// of three offers goes, places 1 and 2 become 0 and 1, and old buttons would act on the wrong
// journal.
void CrashRecovery::ShowOffers() {
    std::vector<RecoveryBar::Row> rows;
    const QLocale locale;
    for (std::size_t i = 0; i < offers_.size(); ++i) {
        const LeftJournal& offer = offers_[i];
        const QString name = DocumentName(offer);
        const QString file =
            offer.header.fileName.empty()
                ? QString()
                : QStringLiteral(" (%1)").arg(QString::fromStdString(offer.header.fileName));
        // One arg call fills the three places in a single pass, so a "%1" within a file name is
        // not taken for a place to fill.
        rows.push_back(
            {QStringLiteral("Unsaved changes to %1%2 were kept when Tintrow ended; last "
                            "changed %3.")
                 .arg(name, file, locale.toString(offer.lastChange, QLocale::ShortFormat)),
             name, [this, i] { Recover(i); }, [this, i] { Discard(i); }, [this, i] { Later(i); }});
    }
    bar_->SetRows(rows);
}

// A place beyond the list does nothing. The offer and its journal file stay until the text is in
// the document, so a failure at an earlier step leaves the offer there to be tried again.
void CrashRecovery::Recover(std::size_t offer) {
    if (offer >= offers_.size())
        return;
    LeftJournal& journal = offers_[offer];
    const journal::Contents contents = journal::Read(journal.file->ReadAll());
    const QString name = QString::fromStdString(journal.header.fileName);
    // The edits apply to the file as Open reads it; a journal with the whole text needs none.
    const bool onFile = !name.isEmpty() && (NeedsBase(contents) || QFileInfo::exists(name));
    // Opening the file sends the notices that normally lead to OfferForOpenedFile. An offer added
    // now could make offers_ move its elements and leave the reference "journal" dangling, so the
    // listener is held off until the document is in place.
    recovering_ = true;
    bool ready = false;
    if (onFile) {
        form_.OpenFromOutside(name);
        // The name alone is not enough: if this file was already open with unsaved changes and the
        // user kept them, the name matches but the document is not at its saved state, and the
        // edits would go onto the wrong text.
        ready = fileCommands_.FileName() == name && document_.AtSaved();
    } else {
        ready = form_.NewDocumentOf({}, journal.header.encoding, journal.header.kind);
    }
    recovering_ = false;
    // The user kept the document before, or the file could not be opened: Open said why.
    if (!ready)
        return;
    std::string problem;
    // The document's text, just opened or new, is the base for the edits. On failure the document
    // stays as it was opened, and the journal is kept.
    const std::optional<Recovered> recovered = Rebuild(contents, document_.Text(), problem);
    if (!recovered) {
        messages_.ShowError(QString::fromStdString(problem));
        return;
    }
    PutRecovered(document_, *recovered);
    if (!recovered->lost.empty())
        messages_.ShowNotice(
            QStringLiteral("%1 was recovered up to its last whole change: %2.")
                .arg(DocumentName(journal), QString::fromStdString(recovered->lost)));
    // The recovered text is now this program's unsaved document, kept in its own journal.
    journal.file->Remove();
    // Comes after the last use of "journal", which refers into offers_: once the entry is erased,
    // the reference would mean the next offer or none.
    offers_.erase(offers_.begin() + static_cast<std::ptrdiff_t>(offer));
    ShowOffers();
}

void CrashRecovery::Discard(std::size_t offer) {
    if (offer >= offers_.size())
        return;
    // A refusal leaves both the offer and its journal file in place.
    if (!messages_.Confirm(QStringLiteral("Discard the unsaved changes to %1? They cannot be "
                                          "recovered afterwards.")
                               .arg(DocumentName(offers_[offer]))))
        return;
    // The file is removed through the entry, so this has to come before the entry is erased.
    offers_[offer].file->Remove();
    offers_.erase(offers_.begin() + static_cast<std::ptrdiff_t>(offer));
    ShowOffers();
}

// The journal stays, free for the next start to offer again.
void CrashRecovery::Later(std::size_t offer) {
    if (offer >= offers_.size())
        return;
    offers_.erase(offers_.begin() + static_cast<std::ptrdiff_t>(offer));
    ShowOffers();
}
