#pragma once

#include "cells/Cell.h"
#include "model/PopupArrays.h"
#include "model/TextEncoding.h"
#include "preview/PreviewRules.h"

#include <string>
#include <string_view>
#include <vector>

// Reads a line of a document into cells with the scanners the preview reads it with, so that the
// cells are what the preview shows. Every line starts in the colours and style the preview gives
// a line start; the codes themselves become no cells. Under UTF-8 a character whose bytes are
// split by codes is one cell, in the look its last byte is written in, as the console shows it.
class CellDecoder {
public:
    CellDecoder(PreviewRules rules, TextEncoding encoding);

    // Replaces `cells` by the cells of the line.
    void Decode(std::string_view line, std::vector<Cell>& cells);

private:
    struct Look {
        std::uint8_t styles = 0;
        CellColor fore = DefaultColor;
        CellColor back = DefaultColor;
        bool operator==(const Look&) const = default;
    };
    struct Segment {
        std::size_t start;
        Look look;
    };

    void ScanClassic(std::string_view line);
    void ScanModern(std::string_view line);
    void AddText(std::string_view bytes, const Look& look);
    void Split(std::vector<Cell>& cells) const;

    PreviewRules rules_;
    TextEncoding encoding_;
    // The classic scanner reads working lines; the line goes into the first of them.
    PopupLineArray classicLines_;
    // The line's text without its codes, and the look each stretch of it is written in.
    std::string text_;
    std::vector<Segment> segments_;
};

std::vector<Cell> DecodeCells(std::string_view line, PreviewRules rules, TextEncoding encoding);
