#include "export/HtmlExport.h"

namespace {

const char* EntityOf(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// The bytes between two that need an entity go in as one piece.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const char* entity = EntityOf(text[at])) {
            out.append(text, from, at - from);
            out += entity;
            from = at + 1;
        }
    }
    out.append(text, from);
}

// By hand: a page holds two colours a run, and formatted printing took longer than the rest of
// the page.
void AppendHex(std::string& out, QRgb color) {
    static constexpr char Digits[] = "0123456789abcdef";
    const int parts[] = {qRed(color), qGreen(color), qBlue(color)};
    char hex[7] = {'#'};
    for (std::size_t i = 0; i < 3; ++i) {
        hex[1 + 2 * i] = Digits[parts[i] >> 4];
        hex[2 + 2 * i] = Digits[parts[i] & 0xF];
    }
    out.append(hex, sizeof hex);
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

// Most cells hold one printable ASCII character, which goes in as it is or as its entity;
// anything else is made UTF-8 in `shown`, which the cells share so that it is allocated once.
void AppendCell(std::string& out, const ExportCell& cell, std::string& shown) {
    if (cell.marks.empty() && cell.character >= 0x20 && cell.character < 0x7F) {
        const char c = static_cast<char>(cell.character);
        if (const char* entity = EntityOf(c))
            out += entity;
        else
            out += c;
        return;
    }
    shown.clear();
    AppendShownCell(shown, cell);
    AppendEscaped(out, shown);
}

void AppendRow(std::string& out, const std::vector<ExportCell>& row, std::string& shown) {
    const int length = WrittenLength(row);
    for (int start = 0; start < length;) {
        const ExportCell& look = row[static_cast<std::size_t>(start)];
        AppendStyle(out, look);
        int end = start;
        for (; end < length && row[static_cast<std::size_t>(end)].SameLook(look); ++end) {
            const ExportCell& cell = row[static_cast<std::size_t>(end)];
            if (cell.width != 0)
                AppendCell(out, cell, shown);
        }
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
    std::string shown;
    for (const auto& row : grid.rows) {
        AppendRow(out, row, shown);
        out += '\n';
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}
