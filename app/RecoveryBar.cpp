/*
 * Shows rows of recovery offers and one notice as lines of text with buttons. Each change to rows_
 * or notice_ throws the lines away and builds them anew in Rebuild, which then calls Changed. A
 * button's action is queued, because it may lead back into Rebuild and delete the very button that
 * was clicked.
 */
#include "app/RecoveryBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RecoveryBar::RecoveryBar(QWidget* parent)
    : QFrame(parent)
    , layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("RecoveryBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    layout_->setContentsMargins(6, 3, 6, 3);
    layout_->setSpacing(2);
}

void RecoveryBar::SetRows(const std::vector<Row>& rows) {
    rows_ = rows;
    Rebuild();
}

void RecoveryBar::SetNotice(const QString& text) {
    notice_ = text;
    Rebuild();
}

// Gives the rows and then the notice, in the order Rebuild lays them out.
QString RecoveryBar::Text() const {
    QStringList lines;
    for (const Row& row : rows_)
        lines << row.text;
    if (!notice_.isEmpty())
        lines << notice_;
    return lines.join(QLatin1Char('\n'));
}

namespace {

// The row must come from LineOf, which gives it the layout the button is added to. The action is
// copied into the click handler, so it outlives a change of rows_. With row as the context, a
// queued action is dropped if its line is deleted first.
QPushButton* RowButton(QWidget* row, const QString& caption, const QString& name,
                       const std::function<void()>& action) {
    auto* button = new QPushButton(caption, row);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoDefault(false);
    // Answered after the click, since the answer rebuilds the bar and this button with it.
    QObject::connect(button, &QPushButton::clicked, row, [row, action] {
        QMetaObject::invokeMethod(row, action, Qt::QueuedConnection);
    });
    row->layout()->addWidget(button);
    return button;
}

QWidget* LineOf(QWidget* parent, const QString& text) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, line);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);
    return line;
}

} // namespace

void RecoveryBar::Rebuild() {
    // Taking an item out of the layout deletes neither the item nor its widget. The widget is
    // hidden at once because deleteLater leaves it alive until the event loop runs, and it would
    // show over the new lines. Each item has a widget, since only addWidget fills this layout.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (const Row& row : rows_) {
        QWidget* line = LineOf(this, row.text);
        RowButton(line, QStringLiteral("&Recover"), QStringLiteral("Recover %1").arg(row.document),
                  row.recover);
        RowButton(line, QStringLiteral("&Discard\u2026"),
                  QStringLiteral("Discard the changes to %1").arg(row.document), row.discard);
        RowButton(line, QStringLiteral("&Later"),
                  QStringLiteral("Offer %1 again at the next start").arg(row.document), row.later);
        layout_->addWidget(line);
    }
    if (!notice_.isEmpty()) {
        QWidget* line = LineOf(this, notice_);
        RowButton(line, QStringLiteral("OK"), QStringLiteral("Close this notice"),
                  [this] { SetNotice({}); });
        layout_->addWidget(line);
    }
    // Comes last, so that a receiver asking Empty or Text sees the finished state.
    if (Changed)
        Changed();
}
