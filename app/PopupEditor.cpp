#include "app/PopupEditor.h"

#include "model/ControlCodes.h"

#include <QPainter>
#include <QTextBlock>

namespace {

struct CodeBadge {
    QChar code;
    QChar letter;
    QColor fill;
};

constexpr int BadgeCount = 3;
const CodeBadge Badges[BadgeCount] = {
    {QChar(codes::Bold), QChar('B'), QColor(40, 40, 40)},
    {QChar(codes::Color), QChar('K'), QColor(200, 30, 30)},
    {QChar(codes::Underline), QChar('U'), QColor(30, 70, 200)},
};

const CodeBadge* BadgeFor(QChar c) {
    for (const CodeBadge& badge : Badges) {
        if (badge.code == c)
            return &badge;
    }
    return nullptr;
}

} // namespace

PopupEditor::PopupEditor(QWidget* parent)
    : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void PopupEditor::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);

    QPainter painter(viewport());
    QFont badgeFont = font();
    badgeFont.setBold(true);
    badgeFont.setPixelSize(std::max(8, fontMetrics().height() * 2 / 3));
    painter.setFont(badgeFont);

    const QPointF origin = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(origin);
        if (bounds.top() > viewport()->height())
            break;
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i) {
            const CodeBadge* badge = BadgeFor(text[i]);
            if (badge == nullptr)
                continue;
            QTextCursor at(block);
            at.setPosition(block.position() + i);
            const QRect left = cursorRect(at);
            at.setPosition(block.position() + i + 1);
            const QRect right = cursorRect(at);
            const QRect cell(left.left(), left.top(), std::max(right.left() - left.left(), 6),
                             left.height());
            painter.fillRect(cell.adjusted(0, 1, 0, -1), badge->fill);
            painter.setPen(Qt::white);
            painter.drawText(cell, Qt::AlignCenter, QString(badge->letter));
        }
    }
}
