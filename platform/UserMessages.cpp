#include "platform/UserMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace {

QWidget* ActiveWindow() {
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
    return QMessageBox::question(ActiveWindow(), QApplication::applicationName(), question) ==
           QMessageBox::Yes;
}

void RunCommand(UserMessages& messages, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        messages.ShowError(QString::fromUtf8(error.what()));
    }
}
