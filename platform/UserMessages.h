#pragma once

#include <QString>
#include <functional>

class QWidget;

// Everything the program tells or asks the user goes through here, so that tests can answer.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    virtual void ShowError(const QString& text) = 0;
    virtual void ShowNotice(const QString& text) = 0;
    virtual bool Confirm(const QString& question) = 0;
    // Before unsaved changes would be dropped. Where only yes or no can be answered, yes drops.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer AskToSave(const QString& question) {
        return Confirm(question) ? SaveAnswer::Discard : SaveAnswer::Cancel;
    }
};

class MessageBoxes final : public UserMessages {
public:
    void ShowError(const QString& text) override;
    void ShowNotice(const QString& text) override;
    bool Confirm(const QString& question) override;
    SaveAnswer AskToSave(const QString& question) override;
};

// Runs a command; an exception it raises ends the command and is shown as one error message,
// so that nothing escapes into the event loop.
void RunCommand(UserMessages& messages, const std::function<void()>& command);
