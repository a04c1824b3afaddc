#pragma once

#include <QStatusBar>

class QLabel;
class QPushButton;

// A quiet bar at the foot of the window: the popup holds codes or colours that only the Modern
// rules show. It offers the switch and never makes it by itself; the window shows and hides it.
class TRulesBar final : public QStatusBar {
    Q_OBJECT
public:
    explicit TRulesBar(QWidget* parent = nullptr);

    QLabel* Message;
    QPushButton* SwitchButton;
    QPushButton* DismissButton;

signals:
    void SwitchRequested();
    void DismissRequested();
};
