/*
 * Drops line breaks from the text in place, moving the cursor back one for each that stood before
 * it.
 */
#include "settings/OneLineValidator.h"

QValidator::State OneLineValidator::validate(QString& input, int& position) const {
    QString kept;
    kept.reserve(input.size());
    int keptPosition = position;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c != u'\r' && c != u'\n')
            kept += c;
        else if (i < position)
            --keptPosition;
    }
    input = kept;
    position = keptPosition;
    // Never refuses, so Return still works in an empty box.
    return Acceptable;
}
