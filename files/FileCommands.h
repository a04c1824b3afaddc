#pragma once

#include "model/PopupArrays.h"
#include "model/PopupDocument.h"

#include <QString>
#include <string>

class FilePrompt;
class QWidget;
class Tfiltype;
class UserMessages;

// The Open and Save commands and the answers of the file-type chooser. The editor changes only
// once a file has been chosen and read; a save replaces a file only once it is complete.
class FileCommands {
public:
    FileCommands(PopupDocument& editor, PopupArrays& arrays, std::string& fileDialogMode,
                 UserMessages& messages, FilePrompt& prompt, Tfiltype& chooser, QWidget& mainWindow,
                 QWidget& editorWidget);

    void Open();
    void Save();
    void ChooserOk();
    void ChooserCancel();

private:
    void ReadConverted(const QString& name);
    void WriteConverted(const QString& name,
                        void (*writer)(const std::string&, const PopupLineArray&));
    void OpenChooser(const QString& name, const char* mode);
    void CloseChooser();
    void FocusEditor();

    PopupDocument& editor_;
    PopupArrays& arrays_;
    std::string& fileDialogMode_;
    UserMessages& messages_;
    FilePrompt& prompt_;
    Tfiltype& chooser_;
    QWidget& mainWindow_;
    QWidget& editorWidget_;
};
