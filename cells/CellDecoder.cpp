/*
 * Turns one line of text into cells in two passes. The first runs the scanner for the chosen rules
 * and gathers the text without its codes in text_, while segments_ notes the offset where each new
 * look begins. The second cuts text_ into characters and gives each a look by its offset. Decoding
 * waits until the codes are gone because a code may stand between the bytes of one character. Both
 * buffers are members cleared for each line, so one decoder can serve many lines in turn.
 */
#include "cells/CellDecoder.h"

#include "model/ControlCodes.h"
#include "model/Utf8.h"
#include "platform/Cp1252.h"
#include "preview/CodeScanner.h"
#include "preview/ModernScanner.h"

#include <algorithm>

CellDecoder::CellDecoder(PreviewRules rules, TextEncoding encoding)
    : rules_(rules)
    , encoding_(encoding) {}

void CellDecoder::Decode(std::string_view line, std::vector<Cell>& cells) {
    text_.clear();
    segments_.clear();
    if (rules_ == PreviewRules::Classic)
        ScanClassic(line);
    else
        ScanModern(line);
    Split(cells);
}

void CellDecoder::AddText(std::string_view bytes, const Look& look) {
    // Text in an unchanged look extends the last segment. The first call opens a segment at offset
    // 0, so Split finds a look for every byte.
    if (segments_.empty() || !(segments_.back().look == look))
        segments_.push_back({text_.size(), look});
    text_ += bytes;
}

// The classic preview's walk through a line, with cells where it writes to the console.
void CellDecoder::ScanClassic(std::string_view line) {
    classicLines_.Set(0, line);
    ScanState state;
    CodeScanner scanner(classicLines_, state, [] {});
    Look look{0, IndexedColor(1), IndexedColor(0)};
    bool codeLeftInCurrent = false;
    for (;;) {
        if (!codeLeftInCurrent)
            state.Current = scanner.ReadPopupChar();
        codeLeftInCurrent = false;
        // Checked before Current is handled, so the character read as the line ends makes no cell.
        if (state.LineStarted)
            return;
        switch (state.Current) {
        case codes::Color:
            scanner.ParseColorCode();
            look.fore = IndexedColor(DecimalValue(state.ForeDigits));
            look.back = IndexedColor(DecimalValue(state.BackDigits));
            if (!state.PassOn.empty())
                AddText(state.PassOn, look);
            // Parsing a colour code can leave the next code in Current; the flag has the next turn
            // handle it instead of reading past it.
            codeLeftInCurrent = codes::IsCode(state.Current);
            break;
        case codes::Bold:
            look.styles ^= cellstyle::Bold;
            break;
        case codes::Underline:
            look.styles ^= cellstyle::Underline;
            break;
        default:
            AddText(std::string_view(&state.Current, 1), look);
            break;
        }
    }
}

void CellDecoder::ScanModern(std::string_view line) {
    ScanModernLine(line, [this](std::string_view text, const ModernStyle& style) {
        Look look;
        look.styles = static_cast<std::uint8_t>(
            (style.bold ? cellstyle::Bold : 0) | (style.underline ? cellstyle::Underline : 0) |
            (style.italic ? cellstyle::Italic : 0) |
            (style.strikeThrough ? cellstyle::StrikeThrough : 0) |
            (style.reverse ? cellstyle::Reverse : 0) |
            (style.monospace ? cellstyle::Monospace : 0));
        const auto colour = [](const std::optional<ColorValue>& value, int index) {
            // An index wins over a colour value, so the cell keeps the name the text used.
            if (index != ModernStyle::NoIndex)
                return IndexedColor(index);
            return value ? HexColor(*value) : DefaultColor;
        };
        look.fore = colour(style.fore, style.foreIndex);
        look.back = colour(style.back, style.backIndex);
        AddText(text, look);
    });
}

void CellDecoder::Split(std::vector<Cell>& cells) const {
    cells.clear();
    std::size_t segment = 0;
    std::size_t at = 0;
    while (at < text_.size()) {
        Cell cell;
        std::size_t length = 1;
        if (encoding_ == TextEncoding::Utf8) {
            const utf8::Decoded decoded = utf8::DecodeAt(text_, at);
            length = static_cast<std::size_t>(decoded.length);
            cell.character = decoded.valid ? decoded.character : utf8::Replacement;
        } else {
            cell.character = cp1252::ToChar(static_cast<unsigned char>(text_[at])).unicode();
        }
        // The look comes from the last byte: with a two-byte character at 0 and a new segment at
        // 1, last is 1 and the second segment applies. Segment only moves forward, as offsets
        // rise.
        const std::size_t last = at + length - 1;
        while (segment + 1 < segments_.size() && segments_[segment + 1].start <= last)
            ++segment;
        const Look& look = segments_[segment].look;
        cell.styles = look.styles;
        cell.fore = look.fore;
        cell.back = look.back;
        cell.size = static_cast<std::uint8_t>(std::min<std::size_t>(length, cell.bytes.size()));
        std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(at), cell.size, cell.bytes.begin());
        cells.push_back(cell);
        at += length;
    }
}

std::vector<Cell> DecodeCells(std::string_view line, PreviewRules rules, TextEncoding encoding) {
    std::vector<Cell> cells;
    CellDecoder(rules, encoding).Decode(line, cells);
    return cells;
}
