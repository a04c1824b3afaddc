#pragma once

#include "export/ExportGrid.h"
#include "export/ExportScreen.h"
#include "export/PngExport.h"
#include "model/DefaultColours.h"
#include "model/WorkProgress.h"
#include "preview/LinePreparation.h"
#include "preview/PopupPreview.h"
#include "preview/PreviewRules.h"

#include <string>

class PopupDocument;

// How a popup is rendered for an export.
struct RenderOptions {
    PreviewRules rules = PreviewRules::Classic;
    // The art alone: no nick prefix and no wrapping, one row per line of the file, empty lines
    // and lines past a popup's end included, each row ending at its line's last cell.
    bool bare = false;
    // Every colour code as black on white, as Drag show shows it.
    bool monochrome = false;
    // The preview's width, where the popup wraps as a channel window does.
    int cols = 80;
    // The colours a line starts in under the Modern rules.
    DefaultColours defaults;
};

// Runs the preview's own renderer into a screen of its own, which no window shows, and reads the
// result as cells. Needs no application object; Face measures the typeface, which takes one. One
// renderer serves any number of popups; its memory follows the largest popup so far.
class PreviewRenderer {
public:
    PreviewRenderer();
    PreviewRenderer(const PreviewRenderer&) = delete;
    PreviewRenderer& operator=(const PreviewRenderer&) = delete;

    // Reads the document's text in the document's encoding; steps the progress at each line.
    ExportGrid Render(const PopupDocument& document, const Identity& identity,
                      const RenderOptions& options, const PreviewClock& clock = {},
                      WorkProgress* progress = nullptr);
    // The typeface of the last rendering, its cells as large as the largest style it used takes,
    // as the preview's cells grow with the styles written in them.
    ExportFace Face() const;
    // What the last rendering left out at the cell limit, in words; empty when it holds the
    // whole popup. Only written cells count, and a row equal to one just before it costs its
    // place alone: an empty line of art costs next to nothing.
    const std::string& LeftOut() const { return leftOut_; }

private:
    ExportScreen screen_;
    PopupPreview preview_{screen_};
    PopupLineArray lines_;
    int linesShown_ = 0;
    std::string leftOut_;
};
