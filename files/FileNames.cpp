/*
 * Decides from a file name alone how the file is read or written, and holds the filters the
 * dialogs offer. Type, filter and text checks work on the last extension without regard to case,
 * after the folders have been cut off. An empty answer leaves the choice to the user, and a filter
 * number of 0 means that no filter fits.
 */
#include "files/FileNames.h"

#include "ansi/AnsiFiles.h"

const QList<FileFilter>& OpenFilters() {
    // Art comes as .txt as often as popups come in their own files: the first filter shows both.
    static const QList<FileFilter> filters = {
        {QStringLiteral("Popups and text files"),
         QStringLiteral("*.col *.mcl *.pcl *.mcp *.txt"),
         {}},
        {QStringLiteral("Tintrow popup file (*.col)"), QStringLiteral("*.col"), {}},
        {QStringLiteral("Tintrow mIRC Popup lines file (*.mcl)"), QStringLiteral("*.mcl"), {}},
        {QStringLiteral("Tintrow pIRCh Popup lines file (*.pcl)"), QStringLiteral("*.pcl"), {}},
        {QStringLiteral("Tintrow mIRC /play -cp files (*.mcp)"), QStringLiteral("*.mcp"), {}},
        {QStringLiteral("txt files (*.txt)"), QStringLiteral("*.txt"), {}},
        {QStringLiteral("ANSI art (*.ans *.asc *.nfo *.diz)"),
         QStringLiteral("*.ans *.asc *.nfo *.diz"),
         {}},
        // "*.*" would hide names without a dot here: every name is a file.
        {QStringLiteral("All files"), QStringLiteral("*"), {}},
    };
    return filters;
}

// The position in this list is what CompleteSaveName receives as the filter number, so a dialog
// that completes names must show these filters in this order. An entry without an extension leaves
// the name as typed.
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
        {QStringLiteral("ANSI art (*.ans)"), QStringLiteral("*.ans"), QStringLiteral(".ans")},
        {QStringLiteral("All files (*)"), QStringLiteral("*"), {}},
    };
    return filters;
}

namespace {

// Without a slash lastIndexOf gives -1, and the cut at 0 keeps the whole name. Only "/" parts
// folders, the separator Qt uses on every platform.
QString FileNameOf(const QString& name) {
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file name's last extension with its dot; empty when the file name has no dot.
QString LastExtension(const QString& name) {
    const QString fileName = FileNameOf(name);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.col.txt" gives ".txt", and a name that ends with a dot gives
    // just ".".
    return dot < 0 ? QString() : fileName.mid(dot);
}

// Compares the whole extension, so ".colx" is not ".col". A name without an extension matches no
// entry and gives none.
std::optional<PopupFileType>
TypeByExtension(const QString& name,
                std::initializer_list<std::pair<const char*, PopupFileType>> known) {
    const QString extension = LastExtension(name);
    for (const auto& [candidate, type] : known) {
        if (extension.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

} // namespace

// Art names are tested first, on the file name alone, so that a folder called "old.ans" does not
// turn its files into art.
std::optional<PopupFileType> OpenTypeOf(const QString& name) {
    if (IsAnsiArtName(FileNameOf(name).toStdString()))
        return PopupFileType::Ansi;
    return TypeByExtension(name, {{".mcl", PopupFileType::Mcl},
                                  {".mcp", PopupFileType::Mcp},
                                  {".pcl", PopupFileType::Pcl},
                                  {".col", PopupFileType::Raw},
                                  {".txt", PopupFileType::Raw}});
}

// A popup saved as "x.txt" gives none unless its own file is already text, because the name does
// not tell which popup format is meant. Art, or a document that came from a text file, goes by the
// rules of Open and is written raw.
std::optional<PopupFileType> SaveTypeOf(const QString& name, DocumentKind kind,
                                        bool ownFileIsText) {
    if (IsAnsiArtName(FileNameOf(name).toStdString()))
        return PopupFileType::Ansi;
    if (kind == DocumentKind::Art || ownFileIsText)
        return OpenTypeOf(name);
    return TypeByExtension(name, {{".mcl", PopupFileType::Mcl},
                                  {".mcp", PopupFileType::Mcp},
                                  {".pcl", PopupFileType::Pcl},
                                  {".col", PopupFileType::Raw}});
}

bool IsTextFileName(const QString& name) {
    return LastExtension(name).compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0;
}

// The pattern must be the one extension and nothing more: "x.mcl" gives 2 in SaveFilters, while an
// entry with several patterns, such as the ANSI art one of OpenFilters, does not match.
int FilterOfName(const QList<FileFilter>& filters, const QString& name) {
    const QString extension = LastExtension(name);
    if (extension.isEmpty())
        return 0;
    for (qsizetype index = 0; index < filters.size(); ++index)
        if (filters[index].pattern.compare(QLatin1Char('*') + extension, Qt::CaseInsensitive) == 0)
            return static_cast<int>(index) + 1;
    return 0;
}

// With filter 1, "popup" becomes "popup.col" and "art.txt" stays. The dot must stand exactly
// fourth from the end, so "page.html" counts as having no extension and becomes "page.html.col".
QString CompleteSaveName(const QString& name, int filterIndex) {
    const QString fileName = FileNameOf(name);
    const bool hasExtension = !fileName.endsWith(QLatin1Char('.')) && fileName.size() >= 4 &&
                              fileName[fileName.size() - 4] == QLatin1Char('.');
    // The range check also covers the 0 of an unknown filter, which would otherwise index before
    // the list.
    if (hasExtension || filterIndex < 1 || filterIndex > SaveFilters().size())
        return name;
    return name + SaveFilters()[filterIndex - 1].extension;
}

// Rule out Raw and Ansi before calling: every type other than Mcl and Pcl comes out as Mcp.
ConvertedFormat ConvertedFormatOf(PopupFileType type) {
    return type == PopupFileType::Mcl   ? ConvertedFormat::Mcl
           : type == PopupFileType::Pcl ? ConvertedFormat::Pcl
                                        : ConvertedFormat::Mcp;
}
