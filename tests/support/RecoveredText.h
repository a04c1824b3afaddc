#pragma once

#include "recovery/Recoveries.h"

#include <optional>
#include <string>
#include <string_view>

// A journal's document rebuilt on a base given as bytes.
inline std::optional<Recovered> RebuildOn(const journal::Contents& contents, std::string_view base,
                                          std::string& problem) {
    EditorText text;
    text.Reset(base);
    return Rebuild(contents, text, problem);
}

// The text a recovery gives, put on a document that holds the base as the program puts it.
inline std::string RecoveredText(const Recovered& recovered, std::string_view base) {
    Document document;
    document.SetAllText(base);
    document.MarkSaved();
    PutRecovered(document, recovered);
    return document.GetText();
}
