#pragma once

#include "model/WorkProgress.h"

#include <QString>

// The window steps around the file commands: the file-type chooser, the main window that it holds
// disabled until answered, and the editor that takes the focus back.
class FileCommandWindows {
public:
    virtual ~FileCommandWindows() = default;
    // Open reads no pIRCh popups: only Save offers that format.
    virtual void OfferPirch(bool offered) = 0;
    // Shows the chooser in front with the file's name and disables the main window.
    virtual void OpenChooser(const QString& name) = 0;
    virtual QString ChooserName() const = 0;
    virtual void CloseChooser() = 0;
    virtual void FocusEditor() = 0;
    // Runs the work with its progress shown where it takes more than a moment and a way to stop
    // it; false when the user stopped it. Without a window to show it in, it simply runs.
    virtual bool RunLong(const QString& label, const LongWorkBody& work) {
        (void)label;
        WorkProgress progress;
        work(progress);
        return true;
    }
};
