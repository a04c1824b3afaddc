/*
 * Carries out the window steps around the file-type chooser, and runs long file work with a
 * progress dialog. While the chooser is open the main window is disabled.
 */
#include "app/FileCommandWidgets.h"

#include "app/LongWork.h"
#include "files/FileTypeChooser.h"
#include "platform/WindowOps.h"

#include <QLineEdit>

void FileCommandWidgets::OfferPirch(bool offered) {
    chooser_.OfferPirch(offered);
}

void FileCommandWidgets::OpenChooser(const QString& name) {
    chooser_.finame->setText(name);
    window::Show(chooser_);
    window::Enable(chooser_);
    window::Disable(mainWindow_);
}

QString FileCommandWidgets::ChooserName() const {
    return chooser_.finame->text();
}

// An answered chooser is hidden, not left behind the main window.
void FileCommandWidgets::CloseChooser() {
    // The main window is enabled before the chooser is disabled, and OpenChooser goes the other
    // way round, so one of the two takes input throughout.
    window::Enable(mainWindow_);
    window::Disable(chooser_);
    window::Hide(chooser_);
    window::Show(mainWindow_);
}

void FileCommandWidgets::FocusEditor() {
    window::Focus(editor_);
}

bool FileCommandWidgets::RunLong(const QString& label, const LongWorkBody& work) {
    return LongWork(&mainWindow_, label).Run(work);
}
