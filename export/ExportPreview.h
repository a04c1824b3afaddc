#pragma once

#include "export/ExportChoice.h"
#include "export/PreviewRenderer.h"

#include <string>

class PopupDocument;
struct Identity;

// The popup's preview rendered into the bytes of an export file.
struct ExportedPreview {
    std::string bytes;
    // What the file leaves out of the preview at a limit, in words; empty when it holds all.
    std::string leftOut;
};
// A page and terminal text need no application object; a picture is drawn with fonts, which
// need one. The progress steps at each line rendered.
ExportedPreview ExportPreview(PreviewRenderer& renderer, const PopupDocument& document,
                              const Identity& identity, const ExportChoice& choice,
                              const RenderOptions& options, const std::string& title,
                              WorkProgress* progress = nullptr);
