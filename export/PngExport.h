#pragma once

#include "export/ExportGrid.h"
#include "model/WorkProgress.h"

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

// A picture's limits: the PNG library writes no side longer than a million pixels, and a picture
// of more pixels than this in all would take more than 512 MB while it is drawn.
inline constexpr int PictureSideLimit = 1000000;
inline constexpr long long PicturePixelLimit = 1LL << 27;

// The columns of the grid, and its rows from the top, that a picture at this scale holds within
// both limits.
struct PictureCells {
    int cols = 0;
    int rows = 0;
};
PictureCells CellsThatFit(const ExportGrid& grid, const ExportFace& face, int scale);
// What a picture of the grid leaves out, in words; empty when it holds every cell.
std::string CellsLeftOut(const ExportGrid& grid, PictureCells fit);

// The cells that fit as pixels, scale times the preview's size. Unwritten cells are drawn as the
// console shows them; with transparentUnwritten they are left transparent instead, so that the art
// alone keeps its outline. A stop asked while it is drawn raises WorkStopped.
QImage ImageFromGrid(const ExportGrid& grid, const ExportFace& face, int scale,
                     bool transparentUnwritten, const WorkProgress* progress = nullptr);
// The image as the bytes of a PNG file. A stop asked while it is compressed raises WorkStopped.
std::string PngBytes(const QImage& image, const WorkProgress* progress = nullptr);
