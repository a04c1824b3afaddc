#pragma once

#include "files/FilePrompt.h"

#include <QList>

// Answers the file dialogs from a list of choices set by the test; an empty list cancels.
class ScriptedPrompt final : public FilePrompt {
public:
    std::optional<FileChoice> AskOpen(const QList<FileFilter>& filters) override {
        lastFilters = filters;
        return Next();
    }
    std::optional<FileChoice> AskSave(const QList<FileFilter>& filters,
                                      const QString& suggested) override {
        lastFilters = filters;
        lastSuggested = suggested;
        return Next();
    }

    QList<FileChoice> answers;
    QList<FileFilter> lastFilters;
    QString lastSuggested;

private:
    std::optional<FileChoice> Next() {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
};
