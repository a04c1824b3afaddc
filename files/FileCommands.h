#pragma once

#include "files/FileNames.h"
#include "model/LineBreaks.h"
#include "model/PopupArrays.h"
#include "model/PopupDocument.h"

#include <QString>
#include <string>

class FilePrompt;
class QWidget;
class Tfiltype;
class UserMessages;

// The Open and Save commands and the answers of the file-type chooser. The editor changes only
// once a file has been chosen and read; a save replaces a file only once it is complete, except
// where the folder allows no other way than writing it in place.
class FileCommands {
public:
    FileCommands(PopupDocument& editor, PopupArrays& arrays, LineBreaks& lineBreaks,
                 std::string& fileDialogMode, UserMessages& messages, FilePrompt& prompt,
                 Tfiltype& chooser, QWidget& mainWindow, QWidget& editorWidget);

    void Open();
    void Save();
    void ChooserOk();
    void ChooserCancel();

private:
    void ReadConverted(const QString& name);
    void ReadRaw(const QString& name);
    // False when the user declined.
    bool Write(PopupFileType type, const QString& name);
    void WriteRaw(const QString& name);
    // False when the user would rather not lose the lines the popup leaves out.
    bool WriteConverted(const QString& name,
                        void (*writer)(const std::string&, const PopupLineArray&));
    void OpenChooser(const QString& name, const char* mode);
    void CloseChooser();
    void FocusEditor();

    PopupDocument& editor_;
    PopupArrays& arrays_;
    LineBreaks& lineBreaks_;
    std::string& fileDialogMode_;
    UserMessages& messages_;
    FilePrompt& prompt_;
    Tfiltype& chooser_;
    QWidget& mainWindow_;
    QWidget& editorWidget_;
};
