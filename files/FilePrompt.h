#pragma once

#include "files/FileNames.h"

#include <QString>
#include <optional>

struct FileChoice {
    QString name;
    // The filter chosen, counted from 1.
    int filterIndex = 1;
};

// Asks the user for a file name; the system dialogs in the program, a script in tests.
class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // Takes the name as chosen: only Save completes names.
    virtual std::optional<FileChoice> AskOpen(const QList<FileFilter>& filters) = 0;
    // Asks before replacing an existing file of the name as typed. The dialog starts at the
    // suggested name, with its folder, when there is one.
    virtual std::optional<FileChoice> AskSave(const QList<FileFilter>& filters,
                                              const QString& suggested) = 0;
};
