#pragma once

// A cell's width over its height in the console's font, as the preview and its pictures draw
// cells (8 by 15 pixels in its usual face). Needs an application object for the font.
double ConsoleFontCellAspect();
