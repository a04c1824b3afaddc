/*
 * Gives the drawing tests an editor and a canvas over its text, and reads results back in two
 * forms: the raw line with its codes, or only the characters shown.
 */
#pragma once

#include "draw/Canvas.h"
#include "model/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

// A document in an editor with a canvas on it.
struct DrawFixture {
    DrawFixture(std::string_view text, TextEncoding encoding, PreviewRules rules)
        : canvas(Prepared(control, text, encoding), rules) {}

    static EditControl& Prepared(EditControl& control, std::string_view text,
                                 TextEncoding encoding) {
        control.SetEncoding(encoding);
        control.SetAllText(text);
        return control;
    }

    std::string Line(int index) const { return control.Text().Line(index); }

    // The characters the canvas shows, row by row, in UTF-8.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int row = 0; row < canvas.Height(); ++row) {
            std::string& shown = rows.emplace_back();
            for (int column = 0; column < canvas.Width(); ++column) {
                for (const char32_t c : canvas.At({row, column}).characters) {
                    // The right half of a wide character has span 0 and repeats its characters, so
                    // it is skipped to show them once.
                    if (canvas.At({row, column}).span != 0)
                        utf8::Append(shown, c);
                }
            }
        }
        return rows;
    }

    // Must stay declared before canvas: members are built in this order, and Prepared fills
    // control while canvas is being initialised.
    EditControl control;
    Canvas canvas;
};
