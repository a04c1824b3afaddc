/*
 * Presents a TConsole to Qt's accessibility layer as multi-line, read-only text. Content, length
 * and geometry are each worked out from a fresh VisibleText() call, so an offset holds only until
 * the view scrolls or its cells change. Offsets count QChars of that string, including one for the
 * newline between rows.
 */
#include "console/ConsoleAccessible.h"

#include "console/Console.h"

#include <QAccessibleWidget>

namespace {

class ConsoleAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ConsoleAccessible(TConsole* console)
        : QAccessibleWidget(console, QAccessible::EditableText) {}

    TConsole* Console() const { return static_cast<TConsole*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // With two base classes the cast matters: the caller reads the returned void* as a
        // QAccessibleTextInterface*, whose address differs from that of the whole object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Console()->VisibleText();
        return QAccessibleWidget::text(t);
    }

    // Text interface: the visible rows, read-only, with no selection and no caret of its own.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return Console()->VisibleText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override {
        return static_cast<int>(Console()->VisibleText().size());
    }
    QRect characterRect(int offset) const override {
        const QString visible = Console()->VisibleText();
        // Traced on "ab\ncde": offset 4 has one newline before it, so row is 1; that newline sits
        // at 2, so col is 4 - 2 - 1 = 1, the d.
        const int row = static_cast<int>(visible.left(offset).count(QLatin1Char('\n')));
        const int col =
            offset - static_cast<int>(visible.lastIndexOf(QLatin1Char('\n'), offset - 1)) - 1;
        const TConsole* c = Console();
        const QPoint topLeft =
            c->viewport()->mapToGlobal(QPoint(col * c->CellWidth(), row * c->CellHeight()));
        return QRect(topLeft, QSize(c->CellWidth(), c->CellHeight()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const TConsole* c = Console();
        if (c->CellWidth() <= 0 || c->CellHeight() <= 0)
            return -1;
        const QPoint local = c->viewport()->mapFromGlobal(point);
        const QStringList rows = c->VisibleText().split(QLatin1Char('\n'));
        const int row = local.y() / c->CellHeight();
        if (row < 0 || row >= rows.size())
            return -1;
        // Earlier rows count their length plus 1 for the newline. With rows ab and cde and cells
        // of 8 by 16, local point (9, 20) gives row 1, offset 3 and column 1, so 4. A point right
        // of the text yields the offset just past the row's last character.
        int offset = 0;
        for (int r = 0; r < row; ++r)
            offset += static_cast<int>(rows[r].size()) + 1;
        return offset +
               std::clamp(local.x() / c->CellWidth(), 0, static_cast<int>(rows[row].size()));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }
};

} // namespace

QAccessibleInterface* ConsoleAccessibleFactory(const QString&, QObject* object) {
    if (auto* console = qobject_cast<TConsole*>(object))
        return new ConsoleAccessible(console);
    // Null tells Qt that this factory does not serve the object.
    return nullptr;
}
