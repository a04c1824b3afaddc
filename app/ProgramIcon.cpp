/*
 * Paints the icon at four sizes, so that small ones are drawn for their size and not scaled down.
 * QPixmap needs the GUI application to exist before this is called.
 */
#include "app/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon TintrowIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const int half = size / 2;
        painter.fillRect(0, 0, half, half, QColor(255, 0, 0));
        painter.fillRect(half, 0, size - half, half, QColor(0, 0, 128));
        painter.fillRect(0, half, half, size - half, QColor(255, 153, 0));
        painter.fillRect(half, half, size - half, size - half, QColor(0, 128, 0));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // Three quarters of the icon's height: 12 pixels at 16, 48 at 64.
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("T"));
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
