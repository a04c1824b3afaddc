#pragma once

#include "files/FilePrompt.h"

class QWidget;

// The system's file dialogs, over the window that asks.
class FileDialogs final : public FilePrompt {
public:
    explicit FileDialogs(QWidget* parent)
        : parent_(parent) {}
    std::optional<FileChoice> AskOpen(const QList<FileFilter>& filters) override;
    std::optional<FileChoice> AskSave(const QList<FileFilter>& filters,
                                      const QString& suggested) override;

private:
    QWidget* parent_;
};
