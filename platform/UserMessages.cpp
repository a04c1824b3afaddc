/*
 * Shows errors, notices and questions as modal Qt message boxes, titled with the application's
 * name and placed over its active window. Each call returns only once the user has answered.
 * RunCommand uses the same interface to report a command's exception.
 */
#include "platform/UserMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace {

QWidget* ActiveWindow() {
    // Null when none of the program's windows is active; the box then has no parent.
    return QApplication::activeWindow();
}

} // namespace

void MessageBoxes::ShowError(const QString& text) {
    QMessageBox::critical(ActiveWindow(), QApplication::applicationName(), text);
}

void MessageBoxes::ShowNotice(const QString& text) {
    QMessageBox::information(ActiveWindow(), QApplication::applicationName(), text);
}

bool MessageBoxes::Confirm(const QString& question) {
    // Only Yes confirms; dismissing the box counts as no.
    return QMessageBox::question(ActiveWindow(), QApplication::applicationName(), question) ==
           QMessageBox::Yes;
}

// Save is the default button and Escape cancels, so that the keyboard answers as the mouse does.
UserMessages::SaveAnswer MessageBoxes::AskToSave(const QString& question) {
    switch (QMessageBox::question(ActiveWindow(), QApplication::applicationName(), question,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Closing the box in another way lands here too, so unsaved work is not dropped by accident.
    default:
        return SaveAnswer::Cancel;
    }
}

void RunCommand(UserMessages& messages, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        messages.ShowError(QString::fromUtf8(error.what()));
    }
}
