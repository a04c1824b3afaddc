#include "app/AboutBox.h"

#include "app/ProgramIcon.h"
#include "platform/Fonts.h"
#include "platform/WindowOps.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

const QStringList TAboutBox::CreditNames = {
    QStringLiteral("Zephyr"),   QStringLiteral("k0bold"),   QStringLiteral("NightOwl"),
    QStringLiteral("Marzipan"), QStringLiteral("t0aster"),  QStringLiteral("Quill"),
    QStringLiteral("Bramble"),  QStringLiteral("CaptMoss"), QStringLiteral("pixie_"),
    QStringLiteral("Rumbold"),  QStringLiteral("Vex"),
};

TAboutBox::TAboutBox(QWidget& mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
    , mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(false);
    setFont(fonts::Named(QStringLiteral("MS Sans Serif"), 11));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 313, 193);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setPixmap(TintrowIcon().pixmap(32, 32));
    ProgramIcon->setGeometry(8, 8, 32, 32);

    const auto label = [this](const QString& text, int left, int top, const QColor& color) {
        auto* l = new QLabel(text, Panel1);
        l->move(left, top);
        if (color.isValid())
            l->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
        l->adjustSize();
        return l;
    };
    const QColor plain;
    const QColor red(255, 0, 0);
    const QColor navy(0, 0, 128);
    const QLabel* productName = label(QStringLiteral("Product Name"), 56, 8, plain);
    // The values stand right of their captions, however wide this face draws them.
    const int valueLeft = std::max(136, productName->x() + productName->width() + 6);
    label(QStringLiteral("Tintrow"), valueLeft, 8, red);
    label(QStringLiteral("Version"), 56, 24, plain);
    label(QStringLiteral("1.02"), valueLeft, 24, plain);
    label(QStringLiteral("1997"), 8, 48, plain);
    label(QStringLiteral("the Tintrow authors"), 56, 48, plain);
    label(QStringLiteral("Greetings goes to :"), 8, 72, plain);
    Label4 = label(QString(), 112, 88, red);
    Label4->setFont(fonts::Named(QStringLiteral("Courier"), 16));
    Label4->setFixedSize(190, 18);
    label(QStringLiteral("Thanks for being there for me and for testing"), 40, 104, plain);
    label(QStringLiteral("And to all the great people at the primer flirt channel : "), 32, 128,
          plain);
    label(QStringLiteral("#tintrow on ExampleNet"), 88, 144, plain);
    label(QStringLiteral("If you like this program send me a lil email and tell me"), 40, 160,
          navy);
    label(QStringLiteral("tintrow@example.org"), 112, 176, navy);

    // The texts are wider and taller in this face than in the one the box was drawn for; the
    // panel grows so that every line can be read whole with room to its frame, and the button
    // and the box follow it.
    int panelWidth = 313;
    int panelHeight = 193;
    for (const QLabel* l : Panel1->findChildren<QLabel*>()) {
        panelWidth = std::max(panelWidth, l->x() + l->width() + 8);
        panelHeight = std::max(panelHeight, l->y() + l->height() + 8);
    }
    Panel1->resize(panelWidth, panelHeight);
    const int buttonTop = Panel1->y() + panelHeight + 3;
    setFixedSize(panelWidth + 16, buttonTop + 25 + 5);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry((width() - 75) / 2, buttonTop, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // The timer runs from creation on, changing the hidden label until the first close.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1500);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    Timer1->start();
}

void TAboutBox::Open(OpenedBy opener) {
    window::Show(*this);
    window::Enable(*this);
    Label4->setText(CreditNames[opener == OpenedBy::Button ? 0 : 1]);
    // A running timer keeps its rhythm; a stopped one ticks a full interval from now.
    if (!Timer1->isActive())
        Timer1->start();
    CreditIndex = 1;
    window::Disable(mainWindow_);
}

void TAboutBox::Timer1Timer() {
    Label4->setText(CreditIndex == 0 ? QString() : CreditNames[CreditIndex - 1]);
    if (++CreditIndex > CreditNames.size())
        CreditIndex = 1;
}

void TAboutBox::CloseBox() {
    window::Hide(*this);
    window::Disable(*this);
    Timer1->stop();
    window::Enable(mainWindow_);
}

void TAboutBox::OKButtonClick() {
    CloseBox();
}

// Escape closes the box the same way as OK.
void TAboutBox::reject() {
    CloseBox();
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    event->ignore();
    CloseBox();
}
