/*
 * Guards the document's changes while it is replaced, and keeps the saved mark, the recent files
 * and the list of unwritten lines in step with its file. New, Open and imports first pass
 * MayDropChanges, which may save, drop or keep the changes. The file commands do the reading and
 * writing and report back to Named, which emits FileDone. Attach must come before any of these
 * commands, since they use the file commands unchecked.
 */
#include "app/FileLifeCycle.h"

#include "app/DocumentEncoding.h"
#include "app/Preferences.h"
#include "files/FileCommands.h"

#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <string>
#include <utility>

FileLifeCycle::FileLifeCycle(Document& document, AppState& state, UserMessages& messages,
                             QObject* parent)
    : QObject(parent)
    , AskUnsaved([&messages](const QString& question) { return messages.AskToSave(question); })
    , document_(document)
    , state_(state)
    , messages_(messages) {
    const QSettings settings = Preferences();
    recent_.Load(settings);
}

void FileLifeCycle::Attach(FileCommands& commands, QWidget& chooser) {
    commands_ = &commands;
    chooser_ = &chooser;
    commands_->OnFileDone = [this](const QString& name, const LinesLeftOut& notWritten) {
        Named(name, notWritten);
    };
    // Without this, a command waiting for the chooser would run after some later, unrelated save.
    commands_->OnChooserCancelled = [this] { afterChooserSave_ = {}; };
    commands_->EncodingForPlainText = [] { return DocumentEncoding::ForNewDocuments(); };
}

// May be asked before Attach; the name is then empty, as it is for a document without a file.
QString FileLifeCycle::FileName() const {
    return commands_ != nullptr ? commands_->FileName() : QString();
}

void FileLifeCycle::ListRecentIn(QMenu& menu) {
    recentMenu_ = &menu;
    // The menu is rebuilt from nothing each time. Each action keeps its own copy of the name,
    // since the list may have changed by the time it is chosen.
    menu.clear();
    for (const QString& name : recent_.Names())
        menu.addAction(QFileInfo(name).fileName() + QStringLiteral("  (") + QFileInfo(name).path() +
                           QLatin1Char(')'),
                       this, [this, name] { OpenRecent(name); });
    if (recent_.Names().isEmpty())
        menu.addAction(QStringLiteral("No files yet"))->setEnabled(false);
}

void FileLifeCycle::StoreRecent() {
    QSettings settings = Preferences();
    recent_.Store(settings);
    if (recentMenu_ != nullptr)
        ListRecentIn(*recentMenu_);
}

void FileLifeCycle::OpenRecent(const QString& name) {
    // Drops every missing file from the list, not just the chosen one, so the notice may name
    // several while the chosen file still opens.
    const QStringList gone = recent_.PruneMissing();
    if (!gone.isEmpty()) {
        StoreRecent();
        // The pattern removes all up to the last slash: "/art/old/cat.txt" is shown as "cat.txt".
        // It works on a copy, since replaceInStrings changes its list and the full names are
        // compared below.
        messages_.ShowNotice(QStringLiteral("%1 no longer exists and has left the recent files.")
                                 .arg(QStringList(gone)
                                          .replaceInStrings(QRegularExpression(".*/"), QString())
                                          .join(QStringLiteral(", "))));
    }
    if (!gone.contains(name))
        OpenNamed(name);
}

void FileLifeCycle::New() {
    if (!MayDropChanges([this] { New(); }))
        return;
    StartOver({}, DocumentEncoding::ForNewDocuments(), DocumentKind::Popup, true);
}

bool FileLifeCycle::NewDocumentOf(std::string_view text, TextEncoding encoding, DocumentKind kind) {
    // The text is copied because the retry may run after this call has returned, when the caller's
    // view may no longer be valid.
    if (!MayDropChanges([this, kept = std::string(text), encoding, kind] {
            NewDocumentOf(kept, encoding, kind);
        }))
        return false;
    StartOver(NormalizeLineBreaks(text, kind), encoding, kind, false);
    return true;
}

void FileLifeCycle::StartOver(std::string_view text, TextEncoding encoding, DocumentKind kind,
                              bool saved) {
    // The file is forgotten first and FileDone comes last, so listeners find no file name and the
    // new content in place. The saved mark is set after the text, encoding and kind, so that it
    // stands for the finished document.
    commands_->ForgetFile();
    state_.arrays.ClearPopupLines();
    state_.lineBreaks = {};
    document_.SetAllText(text);
    document_.SetEncoding(encoding);
    document_.SetKind(kind);
    notWritten_ = {};
    if (saved)
        document_.MarkSaved();
    else
        document_.ForgetSaved();
    emit FileDone(notWritten_);
}

void FileLifeCycle::Open() {
    if (!MayDropChanges([this] { Open(); }))
        return;
    RunCommand(messages_, [this] { commands_->Open(); });
}

void FileLifeCycle::OpenNamed(const QString& name) {
    if (!MayDropChanges([this, name] { OpenNamed(name); }))
        return;
    RunCommand(messages_, [&] { commands_->OpenNamed(name); });
}

void FileLifeCycle::Save() {
    RunCommand(messages_, [this] { commands_->Save(); });
}

void FileLifeCycle::SaveAs() {
    RunCommand(messages_, [this] { commands_->SaveAs(); });
}

// A save that left lines out leaves no state of the document that its file holds: the document
// stays unsaved, and the title says so until a save writes every line.
void FileLifeCycle::Named(const QString& name, const LinesLeftOut& notWritten) {
    // Runs when the file commands report a file as done. The saved mark and notWritten_ are
    // settled before FileDone, because listeners ask for both through Modified and NotWritten.
    recent_.Add(name);
    StoreRecent();
    notWritten_ = notWritten;
    if (notWritten.count > 0)
        document_.ForgetSaved();
    else
        document_.MarkSaved();
    // The waiting command is taken out of its member below, so it runs at most once. If lines were
    // left out, the document is still modified and the command is dropped.
    emit FileDone(notWritten);
    // Once the chooser has closed, since the command may open it again.
    if (const std::function<void()> again = std::exchange(afterChooserSave_, {});
        again && !Modified())
        QTimer::singleShot(0, this, again);
}

bool FileLifeCycle::MayDropChanges(const std::function<void()>& again) {
    // An unmodified document passes without a question. Otherwise the result depends on the
    // answer: Discard gives true, Cancel gives false, and Save gives true only if the document is
    // unmodified afterwards.
    if (!Modified())
        return true;
    const QString name = FileName();
    QString question =
        name.isEmpty() ? QStringLiteral("Save the changes to the popup?")
                       : QStringLiteral("Save the changes to %1?").arg(QFileInfo(name).fileName());
    // Here the file on disk lacks lines, so the question also says how many and why.
    if (notWritten_.count > 0)
        question += QStringLiteral("\n\n%1 holds the document without %2: %3. A .col file "
                                   "keeps every line.")
                        .arg(QFileInfo(name).fileName(),
                             QString::fromStdString(LinesText(notWritten_.count)),
                             QString::fromStdString(WhyLeftOut(notWritten_)));
    switch (AskUnsaved(question)) {
    case UserMessages::SaveAnswer::Save:
        Save();
        // A name without a known extension asks for the format first: the command waits for
        // that save.
        if (Modified() && state_.FileDialogMode == FileDialogMode::Save && chooser_->isEnabled())
            afterChooserSave_ = again;
        // A save that fails, is cancelled or leaves lines out leaves the changes unsaved.
        return !Modified();
    case UserMessages::SaveAnswer::Discard:
        return true;
    case UserMessages::SaveAnswer::Cancel:
        break;
    }
    return false;
}
