#include "app/PreviewNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TPreviewNotice::TPreviewNotice(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("PreviewNotice1"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Preview notice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xc2));
    tinted.setColor(QPalette::WindowText, Qt::black);
    setPalette(tinted);
    Message = new QLabel(this);
    Message->setWordWrap(true);
    Message->setTextFormat(Qt::PlainText);
    Message->setFocusPolicy(Qt::NoFocus);
    CloseButton = new QToolButton(this);
    CloseButton->setText(QStringLiteral("\u00D7"));
    CloseButton->setAutoRaise(true);
    CloseButton->setFocusPolicy(Qt::NoFocus);
    CloseButton->setToolTip(QStringLiteral("Hide this notice"));
    CloseButton->setAccessibleName(QStringLiteral("Hide the preview notice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 2, 2);
    row->addWidget(Message, 1);
    row->addWidget(CloseButton, 0, Qt::AlignTop);
    connect(CloseButton, &QToolButton::clicked, this, [this] { Say({}); });
    hide();
}

void TPreviewNotice::Say(const QString& text) {
    Message->setText(text);
    setVisible(!text.isEmpty());
}

QString TPreviewNotice::Text() const {
    return isHidden() ? QString() : Message->text();
}
