/*
 * Asks for a file name with Qt's own file dialog and hands back the name with the filter that was
 * active, or nothing when the user cancels. Open and Save each set up a dialog and pass it to Run,
 * which adds the filters, waits for the user and reads the answer. Filters are numbered from 1
 * here, as FilterOfName and CompleteSaveName count them.
 */
#include "files/FileDialogs.h"
#include "files/FileNames.h"

#include <QFileDialog>

namespace {

// Qt takes the patterns from the parentheses, so each name must end with them: "txt files (*.txt)"
// stays as it is, while "All files" with the pattern "*" becomes "All files (*)".
QStringList NameFilters(const QList<FileFilter>& filters) {
    QStringList names;
    for (const FileFilter& filter : filters) {
        const QString inParentheses = QLatin1Char('(') + filter.pattern + QLatin1Char(')');
        names << (filter.description.endsWith(inParentheses)
                      ? filter.description
                      : filter.description + QLatin1Char(' ') + inParentheses);
    }
    return names;
}

// The filter of the suggested name's type is chosen first: choosing a filter in a Save dialog
// gives the name in the box that filter's extension.
std::optional<FileChoice> Run(QFileDialog& dialog, const QList<FileFilter>& filters,
                              const QString& suggested = {}) {
    const QStringList names = NameFilters(filters);
    dialog.setNameFilters(names);
    if (const int filter = FilterOfName(filters, suggested); filter > 0)
        dialog.selectNameFilter(names[filter - 1]);
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.isEmpty())
        return std::nullopt;
    // A selected filter that is not in the list gives -1 + 1 = 0, which CompleteSaveName takes as
    // no extension to append.
    return FileChoice{name, static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1};
}

} // namespace

std::optional<FileChoice> FileDialogs::AskOpen(const QList<FileFilter>& filters) {
    QFileDialog dialog(parent_, QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return Run(dialog, filters);
}

std::optional<FileChoice> FileDialogs::AskSave(const QList<FileFilter>& filters,
                                               const QString& suggested) {
    QFileDialog dialog(parent_, QStringLiteral("Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return Run(dialog, filters, suggested);
}
