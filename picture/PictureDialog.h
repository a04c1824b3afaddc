#pragma once

#include "model/DefaultColours.h"
#include "model/WorkProgress.h"
#include "picture/PictureArt.h"
#include "picture/PictureOptions.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

// What the window tells the dialog: the rules and colours of the channel, a line's room and the
// shape of a cell.
struct PictureDialogSetup {
    PreviewRules rules = PreviewRules::Modern;
    DefaultColours defaults = LightGreyOnBlack;
    int room = 0;
    double cellAspect = ConsoleCellAspect;
    // The preview's cell, in pixels.
    QSize cell{8, 15};
};

// File > Import picture: the choices that make a picture into art, with the art as the channel
// would show it and the line meter, made again on a thread of its own a moment after each
// change, so that typing a width never waits for it.
class PictureDialog final : public QDialog {
    Q_OBJECT
public:
    PictureDialog(const QImage& picture, const QString& name, const PictureDialogSetup& setup,
                  QWidget* parent = nullptr);
    ~PictureDialog() override;

    PictureOptions Options() const;
    // The art the preview shows now.
    const PictureArt& Shown() const { return shown_; }

    QSpinBox* Width;
    QCheckBox* Fit;
    QComboBox* Form;
    QComboBox* Palette;
    QListWidget* Colours;
    QComboBox* Dither;
    QSlider* Brightness;
    QSlider* Contrast;
    QSlider* Saturation;
    QComboBox* Encoding;
    QLabel* Preview;
    QLabel* Meter;
    QPushButton* Import;

signals:
    void previewShown();

private:
    void Build(const QString& name);
    // A slider of -100 to 100 under a label with its mnemonic.
    QSlider* AddSlider(class QFormLayout& form, const QString& label);
    void PaletteChosen();
    void FormChosen();
    void Changed();
    void MakePreview();
    void StopPreview();
    void Show(PictureArt art);

    PictureDialogSetup setup_;
    // The picture at the size the preview needs, so that each preview is quick.
    QImage small_;
    QTimer settle_;
    PictureArt shown_;
    std::thread worker_;
    std::shared_ptr<WorkProgress> working_;
    int generation_ = 0;
};
