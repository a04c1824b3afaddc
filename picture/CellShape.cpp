/*
 * Measures a cell from the fixed font's metrics, line gap included.
 */
#include "picture/CellShape.h"

#include "console/FixedFont.h"
#include "picture/PictureOptions.h"

QSize ConsoleFontCell() {
    const TextMetrics metrics = TFixedFont().Metrics();
    return {metrics.averageWidth, metrics.height + metrics.externalLeading};
}

double ConsoleFontCellAspect() {
    const QSize cell = ConsoleFontCell();
    // Empty metrics would otherwise mean dividing by zero.
    if (cell.isEmpty())
        return ConsoleCellAspect;
    return static_cast<double>(cell.width()) / cell.height();
}
