#pragma once

#include <QAbstractScrollArea>

class TColorConsole : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TColorConsole(QWidget* parent = nullptr);
};
