#pragma once

#include "files/FileNames.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks for the format of a file whose name shows none. It serves Open and Save alike; OK hands the
// chosen format to whoever opened it; closing it or Escape is Cancel. The checked format stays
// between uses.
class Tfiltype final : public QWidget {
    Q_OBJECT
public:
    Tfiltype();

    QFrame* Panel1;
    QLabel* Label1;
    QLineEdit* finame;
    QRadioButton* ficol;
    QRadioButton* fitxt;
    QRadioButton* fimcl;
    QRadioButton* fimcp;
    QRadioButton* fipcl;
    QPushButton* fiOK;
    QPushButton* ficancel;

    // Open reads no pIRCh popups: without that option, the chosen format is never Pcl.
    void OfferPirch(bool offered);
    PopupFileType Chosen() const;

    std::function<void(PopupFileType)> OnOk;
    std::function<void()> OnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Cancel();
};
