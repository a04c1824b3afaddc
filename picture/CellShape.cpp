#include "picture/CellShape.h"

#include "console/FixedFont.h"
#include "picture/PictureOptions.h"

double ConsoleFontCellAspect() {
    const TextMetrics metrics = TFixedFont().Metrics();
    const int height = metrics.height + metrics.externalLeading;
    if (metrics.averageWidth <= 0 || height <= 0)
        return ConsoleCellAspect;
    return static_cast<double>(metrics.averageWidth) / height;
}
