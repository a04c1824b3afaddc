/*
 * Opens and saves the edited document in its several file types. A name is matched to a type
 * first; where that fails, the chooser is opened and ChooserOk finishes the command with the type
 * the user picks. Read and Write hand the work to the routine for that type, and FileDone runs
 * only after success, recording the name and type that the next Save reuses. What a file carried
 * besides its text, such as line breaks, byte order mark and sauce_, is kept from reading until
 * writing. Long work goes through RunLong, whose false result means the user stopped it.
 */
#include "files/FileCommands.h"

#include "ansi/AnsiFiles.h"

#include "files/FileCommandWindows.h"
#include "files/FileNames.h"
#include "files/FilePrompt.h"
#include "files/PopupFormats.h"
#include "model/LinesLeftOut.h"
#include "platform/SaveFailure.h"
#include "platform/UserMessages.h"

#include <QFileInfo>

namespace {

std::string Path(const QString& name) {
    return name.toLocal8Bit().toStdString();
}

const QString Saving = QStringLiteral("Saving...");

QString Opening(const QString& name) {
    return QStringLiteral("Opening %1...").arg(QFileInfo(name).fileName());
}

} // namespace

FileCommands::FileCommands(PopupDocument& editor, PopupArrays& arrays, LineBreaks& lineBreaks,
                           FileDialogMode& fileDialogMode, UserMessages& messages,
                           FilePrompt& prompt, FileCommandWindows& windows)
    : editor_(editor)
    , arrays_(arrays)
    , lineBreaks_(lineBreaks)
    , fileDialogMode_(fileDialogMode)
    , messages_(messages)
    , prompt_(prompt)
    , windows_(windows) {}

// The file is read into local arrays, and arrays_ and the editor change only once RunLong has
// succeeded, so a stopped read leaves the open document as it was.
bool FileCommands::ReadConverted(const QString& name, ConvertedFormat format) {
    PopupArrays read;
    int leftOut = 0;
    if (!windows_.RunLong(Opening(name), [&](WorkProgress& progress) {
            leftOut = ReadConvertedFile(Path(name), format, read);
            // The reader is given no progress object, so a single step marks the whole work as
            // done.
            progress.Step(1, 1);
        }))
        return false;
    arrays_.PopupLines = std::move(read.PopupLines);
    arrays_.ExportLineCount = read.ExportLineCount;
    LoadPiecesIntoEditor(editor_, arrays_, format == ConvertedFormat::Mcp);
    // The encoding is judged from the editor's text, so this has to come after the pieces are
    // loaded.
    editor_.SetEncoding(EncodingOf(editor_.GetText(), EncodingForPlainText()));
    // These belong to the previously opened file; without the reset, a later raw save would write
    // its line breaks and byte order mark into this document.
    lineBreaks_ = {};
    byteOrderMark_ = false;
    sauce_.reset();
    if (leftOut > 0)
        messages_.ShowNotice(QStringLiteral("The file holds more popup lines than fit: the first "
                                            "%1 were opened, and %2 more were left out.")
                                 .arg(PopupLineCapacity)
                                 .arg(QString::fromStdString(Grouped(leftOut))));
    return true;
}

// False means the read was stopped, and callers then skip FileDone. Art returns early so that
// SetKind below does not turn it into a popup.
bool FileCommands::Read(PopupFileType type, const QString& name) {
    if (type == PopupFileType::Ansi)
        return ReadAnsiArt(name);
    if (!(type == PopupFileType::Raw ? ReadRaw(name)
                                     : ReadConverted(name, ConvertedFormatOf(type))))
        return false;
    // Whether a file is art is the user's to say, whatever its lines look like.
    editor_.SetKind(DocumentKind::Popup);
    return true;
}

bool FileCommands::ReadRaw(const QString& name) {
    const TextEncoding forPlainText = EncodingForPlainText();
    RawFile file;
    if (!windows_.RunLong(Opening(name), [&](WorkProgress& progress) {
            file = ReadRawFile(Path(name), forPlainText, &progress);
        }))
        return false;
    PutRawFile(file, editor_);
    lineBreaks_ = file.form.breaks;
    // Remembered because the mark is kept apart from the text; WriteRaw decides from this whether
    // to write it again.
    byteOrderMark_ = file.form.byteOrderMark;
    sauce_.reset();
    if (file.form.fromUtf16)
        messages_.ShowNotice(QStringLiteral("%1 is UTF-16 text. It opens as a UTF-8 document "
                                            "and will be saved as UTF-8.")
                                 .arg(QFileInfo(name).fileName()));
    return true;
}

bool FileCommands::ReadAnsiArt(const QString& name) {
    AnsiImportOptions options;
    options.rules = RulesForArt();
    AnsiArt art;
    if (!windows_.RunLong(Opening(name), [&](WorkProgress& progress) {
            art = ReadAnsiArtFile(Path(name), options);
            progress.Step(1, 1);
        }))
        return false;
    PutAnsiArt(art, editor_);
    lineBreaks_ = {};
    byteOrderMark_ = false;
    // Kept so that WriteAnsiArt can hand it back when the art is saved; the other two readers
    // clear it.
    sauce_ = art.sauce;
    // The row counts from zero, and a negative value means that nothing was cut: 999 is shown to
    // the user as row 1000.
    if (art.firstRowCut >= 0)
        messages_.ShowNotice(QStringLiteral("%1 holds more art than is read: the rows from %2 on "
                                            "are incomplete.")
                                 .arg(QFileInfo(name).fileName())
                                 .arg(art.firstRowCut + 1));
    return true;
}

bool FileCommands::WriteAnsiArt(const QString& name) {
    const PreviewRules rules = RulesForArt();
    return Finished(name, windows_.RunLong(Saving, [&](WorkProgress& progress) {
        WriteNamingFailures(Path(name),
                            [&] { WriteAnsiArtFile(Path(name), editor_, rules, sauce_); });
        progress.Step(1, 1);
    }));
}

bool FileCommands::WriteRaw(const QString& name) {
    // The mark is written only while the document is still UTF-8; a file opened with one and since
    // switched to another encoding is saved without it.
    const bool byteOrderMark = byteOrderMark_ && editor_.Encoding() == TextEncoding::Utf8;
    return Finished(name, windows_.RunLong(Saving, [&](WorkProgress& progress) {
        WriteNamingFailures(Path(name), [&] {
            RawSave(Path(name), editor_, lineBreaks_, byteOrderMark, {}, &progress);
        });
    }));
}

// Passes RunLong's result through unchanged, so a writer can report a stop and return in one
// expression.
bool FileCommands::Finished(const QString& name, bool finished) {
    if (!finished)
        messages_.ShowNotice(QStringLiteral("Save was stopped: nothing was written to %1.")
                                 .arg(QFileInfo(name).fileName()));
    return finished;
}

// The mode is what tells ChooserOk later whether to read or to write, so it is set before the
// chooser can be answered.
void FileCommands::OpenChooser(const QString& name, FileDialogMode mode) {
    fileDialogMode_ = mode;
    windows_.OpenChooser(name);
}

// Call this only after a read or write has succeeded: from here on, Save writes to this name in
// this type without asking for either.
void FileCommands::FileDone(const QString& name, PopupFileType type,
                            const LinesLeftOut& notWritten) {
    fileName_ = name;
    fileType_ = type;
    if (OnFileDone)
        OnFileDone(name, notWritten);
}

// With the type gone, the next Save becomes a SaveAs. The byte order mark and sauce_ go too, so
// that they do not end up in a document they did not come from.
void FileCommands::ForgetFile() {
    fileName_.clear();
    fileType_.reset();
    byteOrderMark_ = false;
    sauce_.reset();
}

void FileCommands::Open() {
    const auto choice = prompt_.AskOpen(OpenFilters());
    if (choice)
        OpenNamed(choice->name);
}

// A name given relative to the folder the program started in keeps meaning that file when a
// later Save As starts its dialog at it.
void FileCommands::OpenNamed(const QString& given) {
    const QString name = given.isEmpty() ? given : QFileInfo(given).absoluteFilePath();
    const auto type = OpenTypeOf(name);
    if (!type) {
        // The command pauses here: ChooserOk or ChooserCancel carries on from the chooser, so the
        // focus is not given back to the editor yet.
        windows_.OfferPirch(false);
        OpenChooser(name, FileDialogMode::Open);
        return;
    }
    // After a stopped read the earlier name and type stay in force, so Save still writes to the
    // file they belong to.
    if (Read(*type, name))
        FileDone(name, *type);
    windows_.FocusEditor();
}

// No value means that nothing was saved, because the user declined or stopped it; a value tells
// which lines a successful save left out. The question comes before the snapshot, so declining
// leaves arrays_ untouched. Art saved in a format other than Mcp is treated as a popup, so its
// lines past the popup's end are counted and asked about.
std::optional<LinesLeftOut> FileCommands::WriteConverted(const QString& name,
                                                         ConvertedFormat format) {
    // A /play file carries every line of art; the one-line popups hold a popup whatever the kind.
    const DocumentKind kind = format == ConvertedFormat::Mcp ? editor_.Kind() : DocumentKind::Popup;
    const LinesLeftOut leftOut =
        kind == DocumentKind::Art ? LinesLeftOut{} : LinesAfterPopup(editor_);
    if (leftOut.count > 0 &&
        !messages_.Confirm(QStringLiteral("%1 will not be written: %2.\n\nSave anyway?")
                               .arg(QString::fromStdString(LinesText(leftOut.count)),
                                    QString::fromStdString(WhyLeftOut(leftOut)))))
        return std::nullopt;
    const TextEncoding encoding = editor_.Encoding();
    if (!Finished(name, windows_.RunLong(Saving, [&](WorkProgress& progress) {
            // The writer takes its lines from arrays_, not from the editor, so the snapshot has to
            // be made first.
            SnapshotEditorLines(editor_, arrays_, kind);
            WriteNamingFailures(Path(name), [&] {
                WriteConvertedFile(Path(name), format, arrays_.ExportLines, encoding, &progress);
            });
        })))
        return std::nullopt;
    // Reached only once the file is written, so the callback gets the same lines the file
    // received.
    if (format == ConvertedFormat::Mcp && OnPlayFileWritten)
        OnPlayFileWritten(arrays_.ExportLines, editor_.Encoding());
    return leftOut;
}

void FileCommands::Save() {
    if (!fileType_) {
        SaveAs();
        return;
    }
    if (const auto notWritten = Write(*fileType_, fileName_))
        FileDone(fileName_, *fileType_, *notWritten);
    windows_.FocusEditor();
}

void FileCommands::SaveAs() {
    // Set on each use, since OpenNamed withdraws the same offer before it shows the chooser.
    windows_.OfferPirch(true);
    const auto choice = prompt_.AskSave(SaveFilters(), fileName_);
    if (!choice)
        return;
    const QString name = CompleteSaveName(choice->name, choice->filterIndex);
    // The dialog asked about the name as typed; a completed name that exists is asked about here.
    if (name != choice->name && QFileInfo::exists(name) &&
        !messages_.Confirm(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                               .arg(QFileInfo(name).fileName())))
        return;
    // A text file opened is text, also where it is played as a popup.
    const bool ownFileIsText = fileType_ == PopupFileType::Raw && IsTextFileName(fileName_);
    const auto type = SaveTypeOf(name, editor_.Kind(), ownFileIsText);
    if (!type) {
        OpenChooser(name, FileDialogMode::Save);
        return;
    }
    // Without a value the save did not happen, and fileName_ and fileType_ keep pointing at the
    // earlier file.
    if (const auto notWritten = Write(*type, name))
        FileDone(name, *type, *notWritten);
    windows_.FocusEditor();
}

// No value means not written. Ansi and raw saves return an empty LinesLeftOut on success, as only
// the converted formats report lines left out.
std::optional<LinesLeftOut> FileCommands::Write(PopupFileType type, const QString& name) {
    if (type == PopupFileType::Ansi) {
        if (!WriteAnsiArt(name))
            return std::nullopt;
        return LinesLeftOut{};
    }
    if (type != PopupFileType::Raw)
        return WriteConverted(name, ConvertedFormatOf(type));
    if (!WriteRaw(name))
        return std::nullopt;
    return LinesLeftOut{};
}

void FileCommands::ChooserOk(PopupFileType type) {
    const QString name = windows_.ChooserName();
    if (fileDialogMode_ == FileDialogMode::Open) {
        // A stopped read leaves the chooser open, so the user can pick another type or cancel.
        if (!Read(type, name))
            return;
        FileDone(name, type);
    } else if (fileDialogMode_ == FileDialogMode::Save) {
        // Declined, the chooser stays open for another format or Cancel.
        const auto notWritten = Write(type, name);
        if (!notWritten)
            return;
        FileDone(name, type, *notWritten);
    }
    // The chooser holds the main window disabled, so it is closed before the editor inside that
    // window is given the focus.
    windows_.CloseChooser();
    windows_.FocusEditor();
}

// Nothing has been read or written by now, so the current name and type stay as they are. The
// callback runs after the chooser is closed.
void FileCommands::ChooserCancel() {
    windows_.CloseChooser();
    if (OnChooserCancelled)
        OnChooserCancelled();
}
