#pragma once

#include "export/ExportGrid.h"

#include <QFont>
#include <QImage>
#include <string>

// The typeface and the cell size the preview draws with.
struct ExportFace {
    QFont font;
    int cellWidth = 8;
    int cellHeight = 16;
    // From the top of a cell down to the baseline of its text.
    int baseline = 12;
};

// The cells as pixels, scale times the preview's size. Unwritten cells are drawn as the console
// shows them; with transparentUnwritten they are left transparent instead, so that the art
// alone keeps its outline.
QImage ImageFromGrid(const ExportGrid& grid, const ExportFace& face, int scale,
                     bool transparentUnwritten);
// The image as the bytes of a PNG file.
std::string PngBytes(const QImage& image);
