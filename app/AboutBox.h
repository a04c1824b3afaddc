#pragma once

#include <QWidget>

class TAboutBox final : public QWidget {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};
