#pragma once

#include "platform/UserMessages.h"

#include <QStringList>

// Records what the program tells the user and answers its questions with a set reply.
class RecordingMessages final : public UserMessages {
public:
    void ShowError(const QString& text) override { errors << text; }
    void ShowNotice(const QString& text) override { notices << text; }
    bool Confirm(const QString& question) override {
        questions << question;
        return confirmReply;
    }

    QStringList errors;
    QStringList notices;
    QStringList questions;
    bool confirmReply = true;
};
