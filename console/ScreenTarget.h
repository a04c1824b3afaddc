#pragma once

#include "console/RenderTarget.h"
#include "console/Screen.h"

#include <cstdint>
#include <string_view>

// A screen that a renderer writes to directly: the text and line ends go to the screen's own
// writing, and the screen is its own grid. What the colours, style and a restart do to its cells
// is for each kind of screen to say.
class ScreenTarget : public Screen, public RenderTarget {
public:
    using Screen::Screen;

    void Write(std::string_view text) override {
        WriteText(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    void EndLine() override { WriteText("\r\n", 2); }
    const Screen& Grid() const override { return *this; }
};
