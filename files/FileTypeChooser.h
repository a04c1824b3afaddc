#pragma once

#include <QWidget>

// Asks for the format of a file whose name shows none.
class Tfiltype final : public QWidget {
    Q_OBJECT
public:
    explicit Tfiltype(QWidget* parent = nullptr);
};
