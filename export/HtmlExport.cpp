#include "export/HtmlExport.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
}

void AppendHex(std::string& out, QRgb color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", qRed(color), qGreen(color), qBlue(color));
    out += hex;
}

void AppendStyle(std::string& out, const ExportCell& look) {
    out += "<span style=\"color:";
    AppendHex(out, look.fore);
    out += ";background-color:";
    AppendHex(out, look.back);
    if (look.bold)
        out += ";font-weight:bold";
    if (look.italic)
        out += ";font-style:italic";
    if (look.underline || look.strike) {
        out += ";text-decoration:";
        if (look.underline)
            out += look.strike ? "underline line-through" : "underline";
        else
            out += "line-through";
    }
    out += "\">";
}

void AppendRow(std::string& out, const std::vector<ExportCell>& row) {
    const int length = WrittenLength(row);
    std::string text;
    for (int start = 0; start < length;) {
        const ExportCell& look = row[static_cast<std::size_t>(start)];
        int end = start;
        text.clear();
        for (; end < length && row[static_cast<std::size_t>(end)].SameLook(look); ++end) {
            const ExportCell& cell = row[static_cast<std::size_t>(end)];
            if (cell.width != 0)
                AppendShownCell(text, cell);
        }
        AppendStyle(out, look);
        AppendEscaped(out, text);
        out += "</span>";
        start = end;
    }
}

} // namespace

std::string HtmlFromGrid(const ExportGrid& grid, std::string_view title) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendEscaped(out, title);
    // Each run is a box as tall as its row, so that its background meets the rows above and below:
    // the background of text alone covers only the glyphs' height, and rows of blocks would show
    // the page between them. Whole pixels, as in the picture, leave nothing for the browser to
    // round one row one way and the next the other; at a zoom that puts a row's edge inside a
    // pixel, each box reaches a pixel into the next row, which is drawn over it, so that the
    // edge is never half covered.
    out += "</title>\n<style>pre span{display:inline-block;height:17px;margin-bottom:-1px;"
           "vertical-align:top}</style>"
           "\n</head>\n<body style=\"background-color:";
    AppendHex(out, grid.blankBack);
    out += "\">\n<pre style=\"font-family:'DejaVu Sans Mono',monospace;font-size:13px;"
           "line-height:16px;color:";
    AppendHex(out, grid.blankFore);
    out += ";background-color:";
    AppendHex(out, grid.blankBack);
    out += "\">\n";
    for (const auto& row : grid.rows) {
        AppendRow(out, row);
        out += '\n';
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}
