#pragma once

#include "files/PopupFormats.h"
#include "model/DocumentKind.h"

#include <QString>
#include <QStringList>
#include <optional>

// How a file is read or written, decided from its name.
// Ansi: the art scene's ANSI art in code page 437, ".ans", ".asc", ".nfo" and ".diz".
enum class PopupFileType { Raw, Mcl, Mcp, Pcl, Ansi };

// The converted format a file type other than Raw and Ansi is written in.
ConvertedFormat ConvertedFormatOf(PopupFileType type);

struct FileFilter {
    QString description;
    QString pattern;
    // What Save appends to a name without a three-character extension.
    QString extension;

    bool operator==(const FileFilter&) const = default;
};

const QList<FileFilter>& OpenFilters();
const QList<FileFilter>& SaveFilters();

// The last extension of the file name decides, in any case: ".mcl", ".mcp", ".pcl", ".col" and
// the ANSI art of ".ans", ".asc", ".nfo" and ".diz" for both, and ".txt" as raw text for Open and
// for saving art, which comes as text files, or a document whose own file is such a text file,
// whatever it is played as; the folders on the way do not count. None: the user is asked.
std::optional<PopupFileType> OpenTypeOf(const QString& name);
std::optional<PopupFileType> SaveTypeOf(const QString& name, DocumentKind kind,
                                        bool ownFileIsText = false);
// The name ends in ".txt", in any case.
bool IsTextFileName(const QString& name);

// The filter (counted from 1) whose pattern is the name's last extension, so that a file dialog
// opens on the files of that type; 0 for none.
int FilterOfName(const QList<FileFilter>& filters, const QString& name);

// A file name that ends with a dot and three characters stays; otherwise the extension of the
// chosen filter (counted from 1) is appended.
QString CompleteSaveName(const QString& name, int filterIndex);
