/*
 * Lays out a message and two buttons in a status bar and passes their clicks on as signals; it
 * changes no rules and does not hide itself when dismissed.
 */
#include "app/RulesBar.h"

#include <QLabel>
#include <QPushButton>

RulesBar::RulesBar(QWidget* parent)
    : QStatusBar(parent) {
    setObjectName(QStringLiteral("RulesBar1"));
    setSizeGripEnabled(false);
    Message = new QLabel(
        QStringLiteral("Today's clients show this popup otherwise than the Classic rules."), this);
    SwitchButton = new QPushButton(QStringLiteral("Show with &Modern rules"), this);
    SwitchButton->setToolTip(
        QStringLiteral("Switch the preview to the Modern rules and show again"));
    DismissButton = new QPushButton(QStringLiteral("Dismiss"), this);
    DismissButton->setToolTip(QStringLiteral("Keep the Classic rules and hide this bar"));
    // The stretch of 1 gives the message the spare width, which keeps the buttons at the far end.
    addWidget(Message, 1);
    addPermanentWidget(SwitchButton);
    addPermanentWidget(DismissButton);
    connect(SwitchButton, &QPushButton::clicked, this, &RulesBar::SwitchRequested);
    connect(DismissButton, &QPushButton::clicked, this, &RulesBar::DismissRequested);
    // An explicit hide keeps the bar out of sight when its parent window is shown.
    hide();
}
