#pragma once

#include "app/AppState.h"
#include "app/RecentFiles.h"
#include "model/Document.h"
#include "model/LinesLeftOut.h"
#include "platform/UserMessages.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string_view>

class FileCommands;
class QMenu;
class QWidget;

// The document's life with its file: New, Open (of a file chosen, named on the command line,
// dropped or recent), Save and Save As through the file commands, the question before unsaved
// changes are dropped, the recent files, and whether the document differs from its file.
class FileLifeCycle final : public QObject {
    Q_OBJECT
public:
    FileLifeCycle(Document& document, AppState& state, UserMessages& messages, QObject* parent);

    // The file commands and the file-type chooser, made after the window.
    void Attach(FileCommands& commands, QWidget& chooser);
    // Where the recent files are listed; kept up to date from here on.
    void ListRecentIn(QMenu& menu);

    // What the user answers when unsaved changes would be dropped; the messages' question unless
    // a test answers.
    std::function<UserMessages::SaveAnswer(const QString& question)> AskUnsaved;
    // The document differs from what its file holds, or its file holds only part of it.
    bool Modified() const { return !document_.AtSaved(); }
    QString FileName() const;
    // The lines of the document that its file does not hold.
    const LinesLeftOut& NotWritten() const { return notWritten_; }
    const RecentFiles& Recent() const { return recent_; }

    void New();
    void Open();
    void Save();
    void SaveAs();
    // By the rules of Open, asking first about unsaved changes.
    void OpenNamed(const QString& name);
    // A new untitled document holding `text`, unsaved, as an import makes it; false when the user
    // kept the unsaved changes of the document before.
    bool NewDocumentOf(std::string_view text, TextEncoding encoding, DocumentKind kind);
    // True once the changes are saved or may be dropped; false when the user cancelled, or when
    // the save waits for the file-type chooser: then `again` runs once the chooser has saved.
    bool MayDropChanges(const std::function<void()>& again);

signals:
    // The document is what its file holds now, but for the lines the file did not take (a new
    // document is what no file holds yet).
    void FileDone(const LinesLeftOut& notWritten);

private:
    // The document starts anew as `text`, held by no file; unless `saved`, it has unsaved changes.
    void StartOver(std::string_view text, TextEncoding encoding, DocumentKind kind, bool saved);
    void Named(const QString& name, const LinesLeftOut& notWritten);
    void OpenRecent(const QString& name);
    void StoreRecent();

    Document& document_;
    AppState& state_;
    UserMessages& messages_;
    FileCommands* commands_ = nullptr;
    QWidget* chooser_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    RecentFiles recent_;
    LinesLeftOut notWritten_;
    // The command that asked to save, waiting for the chooser to name the format.
    std::function<void()> afterChooserSave_;
};
