/*
 * Builds the small window that asks for a file's format and passes on its answer. The constructor
 * places the controls at fixed positions and then widens the window to fit the longest caption.
 * OK, Cancel, Escape and closing only call OnOk or OnCancel; the window neither hides itself nor
 * reads the checked button, so the owner of these callbacks does both.
 */
#include "files/FileTypeChooser.h"

#include "platform/Fonts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The window has no parent, so no other widget deletes it. CustomizeWindowHint with only the title
// hint asks for a title bar without the usual system buttons.
Tfiltype::Tfiltype()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("filtype"));
    setWindowTitle(QStringLiteral("File_type selection"));
    setFont(fonts::Named(QStringLiteral("MS Sans Serif"), 11));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);

    Label1 = new QLabel(
        QStringLiteral("Tintrow do not know files with this extention, please choose format :"),
        Panel1);
    Label1->move(40, 8);
    Label1->adjustSize();

    finame = new QLineEdit(Panel1);
    finame->setObjectName(QStringLiteral("finame"));
    finame->setGeometry(40, 32, 353, 21);
    // The field only shows the name: being disabled as well as read-only, it takes no keyboard
    // focus.
    finame->setReadOnly(true);
    finame->setEnabled(false);
    finame->setAccessibleName(QStringLiteral("File name"));

    // The group is exclusive by default, so checking one format unchecks the others, and with
    // ficol checked below there is always an answer.
    auto* group = new QButtonGroup(this);
    const auto option = [&](const QString& caption, int top, const QString& name) {
        auto* radio = new QRadioButton(caption, Panel1);
        radio->setObjectName(name);
        radio->move(40, top);
        radio->adjustSize();
        group->addButton(radio);
        return radio;
    };
    ficol = option(QStringLiteral("file containing a raw ascii collered popup. (.col file)"), 56,
                   QStringLiteral("ficol"));
    fitxt = option(QStringLiteral("file containing raw text."), 72, QStringLiteral("fitxt"));
    fimcl = option(QStringLiteral("file containing one lined mIRC /say popup. (.mcl file)"), 88,
                   QStringLiteral("fimcl"));
    fimcp =
        option(QStringLiteral("file containing multiple mIRC /say lines, to use with /play -cp. "
                              "(.mcp file)"),
               104, QStringLiteral("fimcp"));
    fipcl = option(QStringLiteral("file containing onelined Pirch popup (.pcl)"), 120,
                   QStringLiteral("fipcl"));
    ficol->setChecked(true);

    fiOK = new QPushButton(QStringLiteral("OK"), Panel1);
    fiOK->setObjectName(QStringLiteral("fiOK"));
    fiOK->setGeometry(16, 144, 75, 25);
    ficancel = new QPushButton(QStringLiteral("Cancel"), Panel1);
    ficancel->setObjectName(QStringLiteral("ficancel"));
    ficancel->setGeometry(328, 144, 75, 25);
    // The captions are wider in this face than in the one the layout was drawn for; the window
    // grows so that every caption can be read whole.
    int width = 427;
    // adjustSize has already given the captions their real widths. A caption at 40 that is 400
    // wide makes the window 40 + 400 + 34 = 474 wide, the name field 400, and puts Cancel at 375;
    // at the least width of 427 these are the 353 and 328 set above.
    for (const QWidget* w :
         {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ficol), static_cast<QWidget*>(fitxt),
          static_cast<QWidget*>(fimcl), static_cast<QWidget*>(fimcp), static_cast<QWidget*>(fipcl)})
        width = std::max(width, w->x() + w->width() + 34);
    setFixedSize(width, 178);
    // Must follow setFixedSize, because rect() gives the window's size at this moment.
    Panel1->setGeometry(rect());
    finame->setGeometry(40, 32, width - 74, 21);
    ficancel->move(width - 99, 144);
    // The callback is looked up at each click, so it may be set or changed after construction.
    connect(fiOK, &QPushButton::clicked, this, [this] {
        if (OnOk)
            OnOk();
    });
    connect(ficancel, &QPushButton::clicked, this, &Tfiltype::Cancel);
}

void Tfiltype::Cancel() {
    if (OnCancel)
        OnCancel();
}

// Closing the chooser from the window manager, or Escape, answers it as Cancel does.
void Tfiltype::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; whether it goes away is left to OnCancel.
    event->ignore();
    Cancel();
}

void Tfiltype::keyPressEvent(QKeyEvent* event) {
    // Escape together with a modifier key is not taken as Cancel and goes the usual way.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        Cancel();
    else
        QWidget::keyPressEvent(event);
}
