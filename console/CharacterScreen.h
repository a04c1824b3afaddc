#pragma once

#include "console/ScreenTarget.h"

// A screen that keeps the characters and drops colours and style: for a reader that wants only
// where the text goes, such as the rows a line takes, without the cost of its looks.
class CharacterScreen final : public ScreenTarget {
public:
    void SetColors(ColorValue, ColorValue) override {}
    void SetStyle(bool, bool, bool, bool) override {}
    void Restart(const QString&, TextEncoding encoding) override {
        Clear();
        SetEncoding(encoding);
    }
};
