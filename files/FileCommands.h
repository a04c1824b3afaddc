#pragma once

#include "ansi/Sauce.h"
#include "files/FileDialogMode.h"
#include "files/FileNames.h"
#include "files/PopupFormats.h"
#include "model/LineBreaks.h"
#include "model/LinesLeftOut.h"
#include "model/PopupArrays.h"
#include "model/PopupDocument.h"
#include "preview/PreviewRules.h"

#include <QString>
#include <functional>
#include <optional>

class FileCommandWindows;
class FilePrompt;
class UserMessages;

// The Open and Save commands and the answers of the file-type chooser, which tells the format. The
// editor changes only once a file has been chosen and read; a save replaces a file only once it is
// complete, except where the folder allows no other way than writing it in place.
class FileCommands {
public:
    FileCommands(PopupDocument& editor, PopupArrays& arrays, LineBreaks& lineBreaks,
                 FileDialogMode& fileDialogMode, UserMessages& messages, FilePrompt& prompt,
                 FileCommandWindows& windows);

    void Open();
    // Opens a file named from outside the dialog (command line, drop) by the rules of Open.
    void OpenNamed(const QString& name);
    // Writes to the document's own file once it has a name and a format; asks otherwise.
    void Save();
    // Always asks for a name.
    void SaveAs();
    // A new document has no file yet.
    void ForgetFile();
    const QString& FileName() const { return fileName_; }
    void ChooserOk(PopupFileType type);
    void ChooserCancel();

    // Called once the document has been read from or written to a file, with its name and the
    // lines of the document that the file does not hold because the user let a save leave
    // them out.
    std::function<void(const QString&, const LinesLeftOut& notWritten)> OnFileDone;
    // Called once a "/play" file is written, with the lines it was written from.
    std::function<void(const PopupLineArray& exportLines, TextEncoding encoding)> OnPlayFileWritten;
    // The chooser was cancelled: nothing was read or written.
    std::function<void()> OnChooserCancelled;
    // The encoding a file of plain ASCII opens in, which reads the same in either.
    std::function<TextEncoding()> EncodingForPlainText = [] { return TextEncoding::Windows1252; };
    // The rules ANSI art is read and written under: its colours become the sixteen of the Classic
    // rules or today's 99.
    std::function<PreviewRules()> RulesForArt = [] { return PreviewRules::Classic; };

private:
    // Each false when the user stopped the reading and the editor was left as it was.
    bool Read(PopupFileType type, const QString& name);
    bool ReadConverted(const QString& name, ConvertedFormat format);
    bool ReadRaw(const QString& name);
    bool ReadAnsiArt(const QString& name);
    bool WriteAnsiArt(const QString& name);
    // The lines left out of the file; none when the user declined or stopped the save and
    // nothing was written.
    std::optional<LinesLeftOut> Write(PopupFileType type, const QString& name);
    // False when the user stopped it.
    bool WriteRaw(const QString& name);
    // Tells the user of a save that was stopped.
    bool Finished(const QString& name, bool finished);
    // None when the user would rather not lose the lines the popup leaves out, or stopped the
    // save.
    std::optional<LinesLeftOut> WriteConverted(const QString& name, ConvertedFormat format);
    void OpenChooser(const QString& name, FileDialogMode mode);
    void FileDone(const QString& name, PopupFileType type, const LinesLeftOut& notWritten = {});

    PopupDocument& editor_;
    PopupArrays& arrays_;
    LineBreaks& lineBreaks_;
    FileDialogMode& fileDialogMode_;
    UserMessages& messages_;
    FilePrompt& prompt_;
    FileCommandWindows& windows_;
    QString fileName_;
    std::optional<PopupFileType> fileType_;
    // The raw file the document came from opened with a UTF-8 byte-order mark.
    bool byteOrderMark_ = false;
    // The record of the ANSI art the document came from, which saving it as ".ans" keeps.
    std::optional<SauceRecord> sauce_;
};
