#pragma once

// What the user picked in the export dialog.
struct ExportChoice {
    enum class Format { Png, Html, Ansi };
    Format format = Format::Png;
    int scale = 1;
    // The art alone: no nick prefix and no wrapping.
    bool bare = false;
};
