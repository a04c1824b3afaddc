#include "export/HtmlExport.h"

#include <algorithm>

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
char* PutHex(char* at, QRgb color) {
    static constexpr char Digits[] = "0123456789abcdef";
    *at++ = '#';
    for (const int part : {qRed(color), qGreen(color), qBlue(color)}) {
        *at++ = Digits[part >> 4];
        *at++ = Digits[part & 0xF];
    }
    return at;
}

void AppendHex(std::string& out, QRgb color) {
    char hex[7];
    out.append(hex, static_cast<std::size_t>(PutHex(hex, color) - hex));
}

char* Put(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

// Made in a buffer and appended in one piece: a page has a span every few characters.
void AppendStyle(std::string& out, const ExportCell& look) {
    char style[160];
    char* at = Put(style, "<span style=\"color:");
    at = PutHex(at, look.fore);
    at = Put(at, ";background-color:");
    at = PutHex(at, look.back);
    if (look.bold)
        at = Put(at, ";font-weight:bold");
    if (look.italic)
        at = Put(at, ";font-style:italic");
    if (look.underline || look.strike) {
        at = Put(at, ";text-decoration:");
        if (look.underline)
            at = Put(at, look.strike ? "underline line-through" : "underline");
        else
            at = Put(at, "line-through");
    }
    at = Put(at, "\">");
    out.append(style, static_cast<std::size_t>(at - style));
}

// The text of a run. Most cells hold one printable ASCII character, which goes in as it is or
// as its entity; the plain ones gather in a buffer that goes into the page a piece at a time.
// Anything else is made UTF-8 in `shown`, which the cells share so that it is allocated once.
class RunText {
public:
    RunText(std::string& out, std::string& shown)
        : out_(out)
        , shown_(shown) {}

    void Add(const ExportCell& cell) {
        if (cell.marks.empty() && cell.character >= 0x20 && cell.character < 0x7F) {
            const char c = static_cast<char>(cell.character);
            if (const char* entity = EntityOf(c)) {
                Flush();
                out_ += entity;
                return;
            }
            if (used_ == sizeof plain_)
                Flush();
            plain_[used_++] = c;
            return;
        }
        Flush();
        shown_.clear();
        AppendShownCell(shown_, cell);
        AppendEscaped(out_, shown_);
    }

    void Flush() {
        out_.append(plain_, used_);
        used_ = 0;
    }

private:
    std::string& out_;
    std::string& shown_;
    char plain_[256];
    std::size_t used_ = 0;
};

void AppendRow(std::string& out, const std::vector<ExportCell>& row, std::string& shown) {
    const int length = WrittenLength(row);
    RunText text(out, shown);
    for (int start = 0; start < length;) {
        const ExportCell& look = row[static_cast<std::size_t>(start)];
        AppendStyle(out, look);
        int end = start;
        for (; end < length && row[static_cast<std::size_t>(end)].SameLook(look); ++end) {
            const ExportCell& cell = row[static_cast<std::size_t>(end)];
            if (cell.width != 0)
                text.Add(cell);
        }
        text.Flush();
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
    // The page reserved at its likely size, so that it is not copied as it grows: some bytes a
    // cell, and a span's worth at each change of look, which art may make at every cell.
    constexpr std::size_t SpanBytes = 80;
    std::size_t likely = 64;
    for (const auto& row : grid.rows) {
        likely += 4 * row.size() + 1;
        for (std::size_t cell = 1; cell < row.size(); ++cell)
            if (!row[cell].SameLook(row[cell - 1]))
                likely += SpanBytes;
    }
    out.reserve(out.size() + likely);
    std::string shown;
    for (const auto& row : grid.rows) {
        AppendRow(out, row, shown);
        out += '\n';
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}
