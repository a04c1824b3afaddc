#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
struct Identity;
class UserMessages;

// The setup dialog for the own nick, the "$1" nick and the channel. OK stores; Cancel, Escape and
// the close box leave the file and the values as they were. A store that fails keeps them too and
// says which file and folder could not be written; the dialog stays open for another try or
// Cancel.
class TSetup final : public QWidget {
    Q_OBJECT
public:
    TSetup(Identity& identity, UserMessages& messages, QWidget& mainWindow, QWidget& editor,
           std::string settingsPath);

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* chanedit;
    QPushButton* Button1;
    QPushButton* Button2;

    // Fills the boxes from the values in use and takes over input from the main window.
    void Open();

public slots:
    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitLabels();
    void FormActivate();
    bool Store();
    void CloseSequence();

    Identity& identity_;
    UserMessages& messages_;
    QWidget& mainWindow_;
    QWidget& editor_;
    std::string settingsPath_;
};
