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
    out += "</title>\n</head>\n<body style=\"background-color:#ffffff\">\n"
           "<pre style=\"font-family:'DejaVu Sans Mono',monospace;line-height:1.2;"
           "color:#000000;background-color:#ffffff\">\n";
    for (const auto& row : grid.rows) {
        AppendRow(out, row);
        out += '\n';
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}
