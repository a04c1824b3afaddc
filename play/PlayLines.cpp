/*
 * Turns a document into the message texts to play, and can then shorten those texts in place. Both
 * steps put EmptyPlayLine where a text would be empty, so each row keeps its own entry and its
 * index.
 */
#include "play/PlayLines.h"

#include "cells/Tidy.h"
#include "files/PopupReader.h"
#include "model/PopupArrays.h"

#include <algorithm>

std::vector<std::string> LinesToPlay(const PopupDocument& document, DocumentKind kind,
                                     Identity identity, std::string_view nick,
                                     std::string_view channel, const PreviewClock& clock) {
    // The identity is this function's own copy, so the caller's is not changed.
    identity.Nick = "<" + std::string(nick) + "> ";
    identity.Channel = channel;
    BuildIdentityFields(identity, nick, identity.TargetNick, channel);
    PopupLineArray prepared;
    PreparePopupLines(document, kind, identity, clock, prepared);
    std::vector<std::string> lines;
    // An inclusive index: art with no lines gives -1, and the loop adds nothing.
    const int last =
        kind == DocumentKind::Art ? ArtLineCount(document) - 1 : LastPopupLine(prepared);
    for (int i = 0; i <= last; ++i) {
        const std::string_view line = prepared[static_cast<std::size_t>(i)];
        lines.emplace_back(line.empty() ? EmptyPlayLine : line);
    }
    return lines;
}

int TidyLinesToPlay(std::vector<std::string>& lines, PreviewRules rules, TextEncoding encoding) {
    // The lines are filled in already, so their '$' and '%' are text, as in art.
    Tidier tidier(rules, encoding, DocumentKind::Art);
    int changed = 0;
    for (std::string& line : lines) {
        std::string tidied = line;
        std::erase_if(tidied, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        std::string shorter;
        if (tidier.Tidy(tidied, shorter))
            tidied = std::move(shorter);
        if (tidied.empty())
            tidied = EmptyPlayLine;
        // The comparison is with the line as it came, so one that only lost a line break counts as
        // changed too.
        if (tidied != line) {
            line = std::move(tidied);
            ++changed;
        }
    }
    return changed;
}
