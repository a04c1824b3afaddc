/*
 * Implements the file commands' window interface on three existing widgets, so that the commands
 * need not know the widgets themselves.
 */
#pragma once

#include "files/FileCommandWindows.h"

class QWidget;
class Tfiltype;

// The file commands' window steps on the program's own windows.
class FileCommandWidgets final : public FileCommandWindows {
public:
    FileCommandWidgets(Tfiltype& chooser, QWidget& mainWindow, QWidget& editor)
        : chooser_(chooser)
        , mainWindow_(mainWindow)
        , editor_(editor) {}

    void OfferPirch(bool offered) override;
    void OpenChooser(const QString& name) override;
    QString ChooserName() const override;
    void CloseChooser() override;
    void FocusEditor() override;
    bool RunLong(const QString& label, const LongWorkBody& work) override;

private:
    // The three widgets are borrowed, not owned, and must outlive this object.
    Tfiltype& chooser_;
    QWidget& mainWindow_;
    QWidget& editor_;
};
