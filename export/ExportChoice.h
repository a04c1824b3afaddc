#pragma once

// The widths a channel view may be given, in columns.
inline constexpr int NarrowestChannel = 20;
inline constexpr int WidestChannel = 1000;

// What the user picked in the export dialog.
struct ExportChoice {
    enum class Format { Png, Html, Ansi };
    Format format = Format::Png;
    int scale = 1;
    // The art alone: no nick prefix and no wrapping.
    bool bare = false;
    // The channel view's width in columns, the nick prefix included; 0 until the user picks
    // one, when the preview's own width is offered.
    int cols = 0;
};
