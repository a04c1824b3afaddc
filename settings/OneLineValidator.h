#pragma once

#include <QValidator>

// Each value is one line of the settings file, so a box leaves out the line breaks of pasted
// text: a nick copied with its line end is stored as the nick alone.
class OneLineValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};
