/*
 * Renders the document into a grid once, then encodes that grid as a page, terminal text or a
 * picture. Limits met while rendering and, for a picture, cells that don't fit are gathered into
 * one message.
 */
#include "export/ExportPreview.h"

#include "export/AnsiExport.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"

ExportedPreview ExportPreview(PreviewRenderer& renderer, const PopupDocument& document,
                              const Identity& identity, const ExportChoice& choice,
                              const RenderOptions& options, const std::string& title,
                              WorkProgress* progress) {
    RenderOptions render = options;
    // The user's choice overrides whatever the caller's options say about bare.
    render.bare = choice.bare;
    const ExportGrid grid = renderer.Render(document, identity, render, {}, progress);
    ExportedPreview exported;
    exported.leftOut = renderer.LeftOut();
    switch (choice.format) {
    case ExportChoice::Format::Html:
        exported.bytes = HtmlFromGrid(grid, title);
        return exported;
    case ExportChoice::Format::Ansi:
        exported.bytes = AnsiFromGrid(grid);
        return exported;
    case ExportChoice::Format::Png:
        break;
    }
    // Only a picture has this second limit. Its words follow the renderer's after "; ", or stand
    // alone if the renderer left nothing out.
    const std::string cut = CellsLeftOut(grid, CellsThatFit(grid, renderer.Face(), choice.scale));
    if (!cut.empty())
        exported.leftOut += (exported.leftOut.empty() ? "" : "; ") + cut;
    exported.bytes = PngBytes(
        ImageFromGrid(grid, renderer.Face(), choice.scale, choice.bare, progress), progress);
    return exported;
}
