#pragma once

#include "model/EditorText.h"
#include "model/LineBreaks.h"
#include "model/PopupDocument.h"

#include <optional>
#include <string>

// A document's text read again as another kind reads its line ends, as if its raw file were
// opened anew: one stretch of lines replaced, and the breaks that a raw save then writes, so that
// the file's bytes come back the same.
struct KindLineEnds {
    TextPosition from;
    TextPosition to;
    std::string text;
    LineBreaks breaks;
};

// Nothing when the kind reads every line end as the text has it already.
std::optional<KindLineEnds> LineEndsAs(const PopupDocument& document, const LineBreaks& breaks,
                                       DocumentKind kind);
