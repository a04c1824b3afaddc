/*
 * Builds a tinted strip with a message and shows or hides it according to its text. Say and the
 * buttons' handlers all end in Offer, which alone sets the message, the buttons and the visibility
 * together. A plain message comes with the × button, an offer with the action button and Dismiss.
 */
#include "app/PreviewNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

PreviewNotice::PreviewNotice(QWidget* parent)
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
    // Left to itself, a QLabel guesses whether a text is rich; this shows any tags in a message as
    // they are written.
    Message->setTextFormat(Qt::PlainText);
    Message->setFocusPolicy(Qt::NoFocus);
    CloseButton = new QToolButton(this);
    CloseButton->setText(QStringLiteral("\u00D7"));
    CloseButton->setAutoRaise(true);
    CloseButton->setFocusPolicy(Qt::NoFocus);
    CloseButton->setToolTip(QStringLiteral("Hide this notice"));
    CloseButton->setAccessibleName(QStringLiteral("Hide the preview notice"));
    // Buttons that the mouse reaches, as on the rules bar; the keyboard stays in the editor.
    ActionButton = new QPushButton(this);
    ActionButton->setObjectName(QStringLiteral("PreviewNoticeAction"));
    ActionButton->setFocusPolicy(Qt::NoFocus);
    ActionButton->setToolTip(QStringLiteral("The way out the notice offers"));
    ActionButton->setAccessibleName(QStringLiteral("The notice's way out"));
    DismissButton = new QPushButton(QStringLiteral("Dismiss"), this);
    DismissButton->setObjectName(QStringLiteral("PreviewNoticeDismiss"));
    DismissButton->setFocusPolicy(Qt::NoFocus);
    DismissButton->setToolTip(QStringLiteral("Hide this notice and change nothing"));
    DismissButton->setAccessibleName(QStringLiteral("Dismiss the preview notice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 2, 2);
    row->addWidget(Message, 1);
    row->addWidget(ActionButton, 0, Qt::AlignTop);
    row->addWidget(DismissButton, 0, Qt::AlignTop);
    row->addWidget(CloseButton, 0, Qt::AlignTop);
    connect(CloseButton, &QToolButton::clicked, this, [this] { Say({}); });
    connect(DismissButton, &QPushButton::clicked, this, [this] { Say({}); });
    // The notice is hidden before the signal goes out, so a receiver may call Say or Offer and its
    // new message stays; in the other order, Say would wipe it.
    connect(ActionButton, &QPushButton::clicked, this, [this] {
        Say({});
        emit ActionRequested();
    });
    // Otherwise the empty strip would appear together with its parent.
    hide();
}

void PreviewNotice::Say(const QString& text) {
    Offer(text, {});
}

void PreviewNotice::Offer(const QString& text, const QString& action) {
    Message->setText(text);
    ActionButton->setText(action);
    if (!action.isEmpty())
        ActionButton->setToolTip(action);
    ActionButton->setVisible(!action.isEmpty());
    DismissButton->setVisible(!action.isEmpty());
    CloseButton->setVisible(action.isEmpty());
    // An empty text hides the whole strip, even when an action is given.
    setVisible(!text.isEmpty());
}

QString PreviewNotice::Text() const {
    // isHidden tells whether the notice itself was hidden, whereas isVisible would also be false
    // while the parent window is not yet shown.
    return isHidden() ? QString() : Message->text();
}
