#pragma once

#include <QWidget>

// The character map: one button for each byte 32..255.
class TForm4 final : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};
