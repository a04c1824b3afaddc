/*
 * Sizes below the minimum are raised to it first, so the growth is never negative; a client of 744
 * by 497 shifts the buttons by 100.
 */
#include "app/ClientLayout.h"

ClientLayout ClientLayout::For(QSize client) {
    const QSize size = client.expandedTo(Minimum);
    const int wider = size.width() - Minimum.width();
    const int taller = size.height() - Minimum.height();
    ClientLayout layout;
    layout.panes = QRect(8, 0, 537 + wider, 369 + taller);
    layout.picker = QRect(8, 368 + taller, 528, 25);
    layout.swatch = QRect(560 + wider, 368 + taller, 49, 25);
    layout.buttonShift = wider;
    return layout;
}
