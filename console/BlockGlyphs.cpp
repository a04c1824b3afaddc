#include "console/BlockGlyphs.h"

#include <QPainter>
#include <cmath>

namespace {

// The four quarters of a cell, as bits: upper left, upper right, lower left, lower right.
enum Quarter : unsigned { UL = 1, UR = 2, LL = 4, LR = 8 };

// U+2596..U+259F.
constexpr unsigned Quadrants[] = {LL,           LR,           UL, UL | LL | LR, UL | LR,
                                  UL | UR | LL, UL | UR | LR, UR, UR | LL,      UR | LL | LR};

// A fraction of the cell's width or height, on the same pixel as the neighbour's edge.
qreal At(qreal from, qreal size, qreal fraction) {
    return std::round(from + size * fraction);
}

} // namespace

bool IsBlockElement(char32_t c) {
    return c >= 0x2580 && c <= 0x259F;
}

bool DrawBlockElement(QPainter& painter, const QRectF& cell, char32_t c, const QColor& color) {
    if (!IsBlockElement(c))
        return false;
    const qreal x0 = std::round(cell.left());
    const qreal x1 = std::round(cell.right());
    const qreal y0 = std::round(cell.top());
    const qreal y1 = std::round(cell.bottom());
    const auto fill = [&](qreal left, qreal top, qreal right, qreal bottom, const QColor& shade) {
        painter.fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)), shade);
    };
    const auto x = [&](qreal fraction) { return At(x0, x1 - x0, fraction); };
    const auto y = [&](qreal fraction) { return At(y0, y1 - y0, fraction); };
    if (c == 0x2580) {
        fill(x0, y0, x1, y(0.5), color);
    } else if (c >= 0x2581 && c <= 0x2588) {
        // Lower one eighth to the full block.
        fill(x0, y(1 - (c - 0x2580) / 8.0), x1, y1, color);
    } else if (c >= 0x2589 && c <= 0x258F) {
        // Left seven eighths to left one eighth.
        fill(x0, y0, x(1 - (c - 0x2588) / 8.0), y1, color);
    } else if (c == 0x2590) {
        fill(x(0.5), y0, x1, y1, color);
    } else if (c >= 0x2591 && c <= 0x2593) {
        // The shades: the colour over the cell's background at a quarter, half and three quarters.
        QColor shade = color;
        shade.setAlphaF(static_cast<float>(c - 0x2590) / 4.0f);
        fill(x0, y0, x1, y1, shade);
    } else if (c == 0x2594) {
        fill(x0, y0, x1, y(0.125), color);
    } else if (c == 0x2595) {
        fill(x(0.875), y0, x1, y1, color);
    } else {
        const unsigned quarters = Quadrants[c - 0x2596];
        const qreal xm = x(0.5);
        const qreal ym = y(0.5);
        if (quarters & UL)
            fill(x0, y0, xm, ym, color);
        if (quarters & UR)
            fill(xm, y0, x1, ym, color);
        if (quarters & LL)
            fill(x0, ym, xm, y1, color);
        if (quarters & LR)
            fill(xm, ym, x1, y1, color);
    }
    return true;
}
