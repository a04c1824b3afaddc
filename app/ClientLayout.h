#pragma once

#include <QRect>
#include <QSize>

// Where the main window's controls stand in a client area of any size. The smallest client
// area is the original form; growing it goes to the editor and the preview, while the buttons
// keep their distance from the right edge and the picker and swatch from the bottom.
struct ClientLayout {
    static constexpr QSize Minimum{644, 397};

    QRect panes;         // the editor above the preview, with the splitter between them
    QRect picker;        // the colour picker
    QRect swatch;        // the colour sample beside it
    int buttonShift = 0; // how far right of their original places the buttons stand

    static ClientLayout For(QSize client);
};
