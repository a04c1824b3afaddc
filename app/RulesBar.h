#pragma once

#include <QStatusBar>

class QLabel;
class QPushButton;

// A quiet bar at the foot of the window: the popup holds lines that the Modern rules show
// otherwise, such as codes or colours only they know. It offers the switch and never makes it by
// itself; the window shows and hides it.
class RulesBar final : public QStatusBar {
    Q_OBJECT
public:
    explicit RulesBar(QWidget* parent = nullptr);

    QLabel* Message;
    QPushButton* SwitchButton;
    QPushButton* DismissButton;

signals:
    void SwitchRequested();
    void DismissRequested();
};
