#include "files/FileNames.h"

const QList<FileFilter>& OpenFilters() {
    static const QList<FileFilter> filters = {
        {QStringLiteral("Tintrow popup file (*.col)"), QStringLiteral("*.col"), {}},
        {QStringLiteral("Tintrow mIRC Popup lines file (*.mcl)"), QStringLiteral("*.mcl"), {}},
        {QStringLiteral("Tintrow mIRC /play -cp files (*.mcp)"), QStringLiteral("*.mcp"), {}},
        {QStringLiteral("txt files (*.txt)"), QStringLiteral("*.txt"), {}},
        {QStringLiteral("All files"), QStringLiteral("*.*"), {}},
    };
    return filters;
}

const QList<FileFilter>& SaveFilters() {
    static const QList<FileFilter> filters = {
        {QStringLiteral("Tintrow popup file (*.col)"), QStringLiteral("*.col"),
         QStringLiteral(".col")},
        {QStringLiteral("Tintrow mIRC Popup lines file (*.mcl)"), QStringLiteral("*.mcl"),
         QStringLiteral(".mcl")},
        {QStringLiteral("Tintrow pIRCh Popup lines file (*.pcl)"), QStringLiteral("*.pcl"),
         QStringLiteral(".pcl")},
        {QStringLiteral("Tintrow mIRC /play -cp files (*.mcp)"), QStringLiteral("*.mcp"),
         QStringLiteral(".mcp")},
        {QStringLiteral("txt files (*.txt)"), QStringLiteral("*.txt"), {}},
        {QStringLiteral("All files (*.*)"), QStringLiteral("*.*"), {}},
    };
    return filters;
}

namespace {

std::optional<PopupFileType>
FirstContained(const QString& name,
               std::initializer_list<std::pair<const char*, PopupFileType>> order) {
    for (const auto& [extension, type] : order) {
        if (name.contains(QLatin1String(extension), Qt::CaseSensitive))
            return type;
    }
    return std::nullopt;
}

} // namespace

std::optional<PopupFileType> OpenTypeOf(const QString& name) {
    return FirstContained(
        name,
        {{".mcl", PopupFileType::Mcl}, {".mcp", PopupFileType::Mcp}, {".col", PopupFileType::Raw}});
}

std::optional<PopupFileType> SaveTypeOf(const QString& name) {
    return FirstContained(name, {{".mcl", PopupFileType::Mcl},
                                 {".mcp", PopupFileType::Mcp},
                                 {".pcl", PopupFileType::Pcl},
                                 {".col", PopupFileType::Raw}});
}

QString CompleteSaveName(const QString& name, int filterIndex) {
    const bool hasExtension = name.contains(QLatin1Char('.')) && !name.endsWith(QLatin1Char('.')) &&
                              name.size() >= 4 && name[name.size() - 4] == QLatin1Char('.');
    if (hasExtension || filterIndex < 1 || filterIndex > SaveFilters().size())
        return name;
    return name + SaveFilters()[filterIndex - 1].extension;
}
