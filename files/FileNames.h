#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How a file is read or written, decided from its name.
enum class PopupFileType { Raw, Mcl, Mcp, Pcl };

struct FileFilter {
    QString description;
    QString pattern;
    // What Save appends to a name without a three-character extension.
    QString extension;

    bool operator==(const FileFilter&) const = default;
};

const QList<FileFilter>& OpenFilters();
const QList<FileFilter>& SaveFilters();

// A name contains an extension when the text occurs anywhere in it, directory included, with
// case; the first of ".mcl", ".mcp", ".col" found decides. None: the user is asked.
std::optional<PopupFileType> OpenTypeOf(const QString& name);
// The same with ".mcl", ".mcp", ".pcl", ".col".
std::optional<PopupFileType> SaveTypeOf(const QString& name);

// A name that ends with a dot and three characters stays; otherwise the extension of the chosen
// filter (counted from 1) is appended.
QString CompleteSaveName(const QString& name, int filterIndex);
