#pragma once

#include "model/DocumentKind.h"
#include "model/PopupDocument.h"
#include "preview/LinePreparation.h"
#include "preview/PreviewRules.h"
#include "settings/Identity.h"

#include <string>
#include <string_view>
#include <vector>

// The lines a channel is sent, as the preview shows the document: a popup's lines with their
// placeholders filled in for this nick and channel, up to its first empty line; every line of
// art as it is, an empty one as the bold-on, bold-off pair that clients show as an empty row
// (an empty message is refused by servers).
std::vector<std::string> LinesToPlay(const PopupDocument& document, DocumentKind kind,
                                     Identity identity, std::string_view nick,
                                     std::string_view channel, const PreviewClock& clock);

// Rewrites the lines in their shortest codes, as Tidy does, and takes out the line breaks and
// NUL bytes no message can carry. Returns how many lines changed.
int TidyLinesToPlay(std::vector<std::string>& lines, PreviewRules rules, TextEncoding encoding);
