#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
struct Identity;
class UserMessages;

// The setup dialog for the own nick, the "$1" nick and the channel. OK and the close box both
// store. A store that fails keeps the file and the values as they were; the dialog stays open,
// and a second close leaves it dropping the edits, so the user is never trapped.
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

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    bool Store();
    void CloseSequence();

    Identity& identity_;
    UserMessages& messages_;
    QWidget& mainWindow_;
    QWidget& editor_;
    std::string settingsPath_;
    bool lastStoreFailed_ = false;
};
