#pragma once

#include "console/ColorScreen.h"
#include "tests/support/TestText.h"

#include <string>
#include <vector>

// A script for a colour screen: steps that change the pen or write bytes, then the rows that
// must result. Attributes are written one letter per cell, naming the case's pen whose colours
// and style the cell has ('?' for none of them).
struct PenSpec {
    char letter;
    ColorValue color;
    ColorValue bkColor;
    bool bold = false;
    bool underline = false;
};

struct ScriptStep {
    // A pen letter to take before writing, or '\0' to keep the pen.
    char pen;
    std::string bytes;
};

inline void TakePen(TFixedFont& pen, const PenSpec& spec) {
    pen.SetColor(spec.color);
    pen.SetBkColor(spec.bkColor);
    pen.SetStyle(spec.bold, spec.underline);
}

// One letter per cell of the row: the pen whose colours and style the cell's attribute has.
inline std::string AttrRow(const ColorScreen& screen, int row, const std::vector<PenSpec>& pens) {
    std::string letters;
    for (int c = 0; c < screen.Cols(); ++c) {
        const TAttr* attr = screen.Attrs().GetAttr(screen.AttrCellAt(c, row));
        char letter = '?';
        for (const PenSpec& p : pens) {
            if (attr != nullptr && attr->Color() == p.color && attr->BkColor() == p.bkColor &&
                attr->Bold() == p.bold && attr->Underline() == p.underline) {
                letter = p.letter;
                break;
            }
        }
        letters += letter;
    }
    return letters;
}
