#pragma once

#include <QWidget>

// The setup dialog for the own nick, the "$1" nick and the channel.
class TSetup final : public QWidget {
    Q_OBJECT
public:
    explicit TSetup(QWidget* parent = nullptr);
};
