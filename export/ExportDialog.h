#pragma once

#include "export/ExportChoice.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

// Asks how the preview is exported: as what, at which scale, with or without the nick prefix,
// and how wide a channel shows it.
class ExportDialog final : public QDialog {
    Q_OBJECT
public:
    ExportDialog(const ExportChoice& initial, QWidget* parent);
    ExportChoice Choice() const;

    QRadioButton* pngButton;
    QRadioButton* htmlButton;
    QRadioButton* ansiButton;
    QRadioButton* scale1Button;
    QRadioButton* scale2Button;
    QRadioButton* channelButton;
    QRadioButton* artButton;
    QSpinBox* widthBox;

private:
    void FormatChanged();
    void ContentChanged();
};
