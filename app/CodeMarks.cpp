#include "app/CodeMarks.h"

#include "model/ControlCodes.h"
#include "model/ControlMark.h"
#include "model/ModernCodes.h"

#include <QPainter>

namespace codemarks {
namespace {

struct Badge {
    char code;
    QChar letter;
    QColor fill;
};

const Badge Badges[] = {
    {codes::Bold, QChar('B'), QColor(40, 40, 40)},
    {codes::Color, QChar('K'), QColor(200, 30, 30)},
    {codes::Underline, QChar('U'), QColor(30, 70, 200)},
};

const Badge ModernBadges[] = {
    {moderncodes::HexColor, QChar('H'), QColor(150, 40, 170)},
    {moderncodes::Reset, QChar('O'), QColor(110, 110, 110)},
    {moderncodes::Monospace, QChar('M'), QColor(0, 120, 120)},
    {moderncodes::Reverse, QChar('R'), QColor(200, 110, 0)},
    {moderncodes::Italic, QChar('I'), QColor(30, 140, 60)},
    {moderncodes::StrikeThrough, QChar('S'), QColor(140, 70, 30)},
};

// The newer codes are found only when modern is set; otherwise they get null, and Paint treats
// them like any other character.
const Badge* BadgeFor(char32_t c, bool modern) {
    for (const Badge& badge : Badges) {
        if (static_cast<char32_t>(badge.code) == c)
            return &badge;
    }
    if (modern) {
        for (const Badge& badge : ModernBadges) {
            if (static_cast<char32_t>(badge.code) == c)
                return &badge;
        }
    }
    return nullptr;
}

} // namespace

bool HasGlyph(char32_t c) {
    return c >= 32 && !controlmark::IsMarked(c) && c != 0xAD;
}

// The painter's pen and font are left changed after drawing, so a caller that goes on to draw text
// must set its own.
bool Paint(QPainter& painter, const QRectF& cell, char32_t c, const QColor& pen,
           const Style& style) {
    if (const Badge* badge = BadgeFor(c, style.modern)) {
        painter.fillRect(cell.adjusted(0, 1, 0, -1), badge->fill);
        painter.setPen(Qt::white);
        painter.setFont(style.badge);
        painter.drawText(cell, Qt::AlignCenter, QString(badge->letter));
        return true;
    }
    if (HasGlyph(c))
        return false;
    painter.setPen(pen);
    if (c == 0xAD) {
        painter.setFont(style.text);
        painter.drawText(cell, Qt::AlignCenter, QStringLiteral("-"));
    } else {
        painter.drawRect(cell.adjusted(1.5, 2.5, -1.5, -2.5));
    }
    return true;
}

void PaintBand(QPainter& painter, char code, const QRectF& band) {
    // The code must have an entry in one of the two tables. The newer ones are searched whatever
    // the rules, so that a hex colour finds its badge.
    const QColor fill = BadgeFor(static_cast<unsigned char>(code), true)->fill;
    QColor tint = fill;
    // An alpha of 48 out of 255 is about a fifth, which leaves what lies beneath visible; the line
    // at the foot is drawn in the full colour.
    tint.setAlpha(48);
    painter.fillRect(band, tint);
    painter.fillRect(QRectF(band.left(), band.bottom() - 2, band.width(), 2), fill);
}

} // namespace codemarks
