#pragma once

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks for the format of a file whose name shows none. It serves Open and Save alike; its
// buttons hand the answer to whoever opened it; closing it or Escape is Cancel. The checked format
// stays between uses.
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

    std::function<void()> OnOk;
    std::function<void()> OnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Cancel();
};
