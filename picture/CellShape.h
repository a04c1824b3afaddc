#pragma once

#include <QSize>

// A cell of the console's font in pixels, as the preview and its pictures draw cells (8 by 15 in
// its usual face), and its width over its height. Both need an application object for the font.
QSize ConsoleFontCell();
double ConsoleFontCellAspect();
