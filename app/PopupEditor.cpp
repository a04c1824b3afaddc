#include "app/PopupEditor.h"

#include "model/ControlCodes.h"
#include "platform/Cp1252.h"

#include <QKeyEvent>
#include <QMimeData>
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

namespace {

// The text as the popup's code page keeps it.
QString InCodePage(const QString& text) {
    return cp1252::toQString(cp1252::fromQString(text));
}

// Qt writes a line break as U+2029 between blocks and U+2028 inside one; other programs send CR
// LF or CR. Each becomes the editor's one line break, which the document reads as CR LF.
QString WithPlainLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar separator :
         {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(separator, QChar(u'\n'));
    return text;
}

bool BreaksTheLine(const QKeyEvent& event) {
    const QString typed = event.text();
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           typed.contains(QChar::ParagraphSeparator) || typed.contains(QChar::LineSeparator);
}

} // namespace

void PopupEditor::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would put a line separator inside the line, which no popup can hold.
    if (!isReadOnly() && BreaksTheLine(*event)) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().isPrint() && InCodePage(typed) != typed) {
        insertPlainText(InCodePage(typed));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* PopupEditor::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    // selectedText() keeps every character; toPlainText(), which Qt would use, turns no-break
    // spaces into spaces.
    mime->setText(WithPlainLineBreaks(textCursor().selectedText()));
    return mime;
}

void PopupEditor::insertFromMimeData(const QMimeData* source) {
    if (source->hasText())
        insertPlainText(InCodePage(WithPlainLineBreaks(source->text())));
}

void PopupEditor::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);

    QPainter painter(viewport());
    QFont badgeFont = font();
    badgeFont.setBold(true);
    badgeFont.setPixelSize(std::max(8, fontMetrics().height() * 2 / 3));
    painter.setFont(badgeFont);

    const QPointF origin = contentOffset();
    const qreal left = -origin.x();
    const qreal right = left + viewport()->width();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(origin);
        if (bounds.top() > viewport()->height())
            break;
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            // Only the columns in view: popup lines can be thousands of characters long.
            const int first = std::max(line.xToCursor(left) - 1, line.textStart());
            const int last =
                std::min(line.xToCursor(right) + 1, line.textStart() + line.textLength());
            for (int i = first; i < last; ++i) {
                const CodeBadge* badge = BadgeFor(text[i]);
                if (badge == nullptr)
                    continue;
                const qreal x0 = line.cursorToX(i) + origin.x();
                const qreal x1 = line.cursorToX(i + 1) + origin.x();
                const QRectF cell(x0, bounds.top() + line.y(), std::max(x1 - x0, 6.0),
                                  line.height());
                painter.fillRect(cell.adjusted(0, 1, 0, -1), badge->fill);
                painter.setPen(Qt::white);
                painter.drawText(cell, Qt::AlignCenter, QString(badge->letter));
            }
        }
    }
}
