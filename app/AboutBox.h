#pragma once

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The about box. One credited nickname at a time shows in red, changing every 1.5 seconds;
// while the box is open the main window is disabled.
class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget& mainWindow);

    enum class OpenedBy { Button, Menu };
    void Open(OpenedBy opener);

    static const QStringList CreditNames;
    int CreditIndex = 0;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* Label4;
    QPushButton* OKButton;
    QTimer* Timer1;

public slots:
    void Timer1Timer();
    void OKButtonClick();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CloseBox();

    QWidget& mainWindow_;
};
