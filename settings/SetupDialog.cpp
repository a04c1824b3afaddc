/*
 * Shows the three settings for editing and keeps the main window disabled meanwhile. Open copies
 * the identity into the boxes; OK goes through Store, which writes the file and then the identity,
 * and each way out ends in CloseSequence, which gives input back to the main window. The window is
 * only hidden between uses, so the same object serves the next opening.
 */
#include "settings/SetupDialog.h"

#include "platform/Cp1252.h"
#include "platform/Fonts.h"
#include "platform/UserMessages.h"
#include "platform/WindowOps.h"
#include "settings/Identity.h"
#include "settings/OneLineValidator.h"
#include "settings/SettingsFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

// Four of the arguments are kept as references and must outlive the dialog. The labels, boxes and
// buttons have the dialog as parent, and Qt deletes them with it.
TSetup::TSetup(Identity& identity, UserMessages& messages, QWidget& mainWindow, QWidget& editor,
               std::string settingsPath)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
    , identity_(identity)
    , messages_(messages)
    , mainWindow_(mainWindow)
    , editor_(editor)
    , settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Tintrow Setup"));
    setFixedSize(259, 173);

    const auto label = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->move(left, top);
        // Sized to its text, because FitLabels measures the label's width and height.
        l->adjustSize();
        return l;
    };
    const auto edit = [this](QRect geometry, const QString& name) {
        auto* e = new QLineEdit(this);
        e->setGeometry(geometry);
        e->setObjectName(name);
        // The box is the validator's parent, so the two are deleted together.
        e->setValidator(new OneLineValidator(e));
        return e;
    };
    Label1 = label(QStringLiteral("Nickname"), 8, 16);
    Edit1 = edit({64, 8, 177, 21}, QStringLiteral("Edit1"));
    Edit1->setFont(fonts::Fixedsys());
    Label2 = label(QStringLiteral("$1 Nick "), 8, 48);
    Edit2 = edit({64, 40, 177, 23}, QStringLiteral("Edit2"));
    Edit2->setFont(fonts::Fixedsys());
    Label3 = label(QStringLiteral("Channel "), 8, 80);
    chanedit = edit({64, 72, 177, 21}, QStringLiteral("chanedit"));
    Edit1->setAccessibleName(QStringLiteral("Nickname"));
    Edit2->setAccessibleName(QStringLiteral("$1 Nick"));
    chanedit->setAccessibleName(QStringLiteral("Channel"));
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(chanedit);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(86, 112, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(166, 112, 75, 25);
    // Needs the labels, boxes and buttons to exist already, since it measures or moves all of
    // them.
    FitLabels();
    connect(Button1, &QPushButton::clicked, this, &TSetup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetup::Button2Click);
    // This is a plain QWidget and not a QDialog, so Return in a box reaches OK only through these
    // connections.
    connect(Edit1, &QLineEdit::returnPressed, this, &TSetup::Button1Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TSetup::Button1Click);
    connect(chanedit, &QLineEdit::returnPressed, this, &TSetup::Button1Click);
    // Each call links one pair, and together they form the chain; OK comes before the channel box
    // in it, unlike the order on screen.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, chanedit);
    setTabOrder(chanedit, Button2);
}

// The labels are wider in this face than in the one the dialog was drawn for: the boxes and the
// button move right of the widest label, the dialog grows with them, and each label stands
// level with its box.
void TSetup::FitLabels() {
    const std::pair<QLabel*, QLineEdit*> rows[] = {
        {Label1, Edit1}, {Label2, Edit2}, {Label3, chanedit}};
    int labelsRight = 0;
    for (const auto& [label, box] : rows)
        labelsRight = std::max(labelsRight, label->x() + label->width());
    // With the boxes at 64, a widest label ending at 70 gives 70 + 8 - 64 = 14; one ending at 50
    // gives -6, which becomes 0, so nothing ever moves left.
    const int shift = std::max(0, labelsRight + 8 - Edit1->x());
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(chanedit), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(Button2)})
        w->move(w->x() + shift, w->y());
    for (const auto& [label, box] : rows)
        label->move(label->x(), box->y() + (box->height() - label->height()) / 2);
    // Running this again changes nothing: the boxes already stand clear of the labels, so the
    // shift is 0.
    setFixedSize(width() + shift, height());
}

void TSetup::Open() {
    FormActivate();
    window::Show(*this);
    // CloseSequence left the dialog disabled, so every opening after the first depends on this.
    window::Enable(*this);
    window::Disable(mainWindow_);
}

// Only opening fills the boxes: a window restored from minimised or visited again keeps what
// the user typed.
void TSetup::FormActivate() {
    Edit1->setText(cp1252::ToQString(identity_.BareNick()));
    Edit2->setText(cp1252::ToQString(identity_.TargetNick));
    chanedit->setText(cp1252::ToQString(identity_.Channel));
}

// Writes the file before touching the identity, so that a failed write returns false with the
// values in use unchanged.
bool TSetup::Store() {
    const std::string name = cp1252::FromQString(Edit1->text());
    const std::string target = cp1252::FromQString(Edit2->text());
    const std::string channel = cp1252::FromQString(chanedit->text());
    try {
        WriteSettings(name, target, channel, settingsPath_);
    } catch (const std::exception& error) {
        // For a path without a folder, absolutePath below fills in the working directory, so the
        // message can name a real place.
        const QFileInfo file(QString::fromLocal8Bit(settingsPath_.c_str()));
        messages_.ShowError(
            QStringLiteral("%1\n\nThe settings could not be saved to \"%2\" in the folder %3.")
                .arg(QString::fromUtf8(error.what()), file.fileName(),
                     QDir::toNativeSeparators(file.absolutePath())));
        return false;
    }
    identity_.TargetNick = target;
    identity_.Channel = channel;
    // Takes the plain name, as the padded fields hold no brackets.
    BuildIdentityFields(identity_, name, target, channel);
    // The form BareNick undoes at the next opening. An empty name becomes "<> ", three characters,
    // and comes back empty.
    identity_.Nick = "<" + name + "> ";
    return true;
}

void TSetup::CloseSequence() {
    // Comes first because a disabled window cannot take the focus; the editor is focused last, so
    // typing continues there.
    window::Enable(mainWindow_);
    window::Show(mainWindow_);
    window::Focus(mainWindow_);
    window::Focus(editor_);
    window::Hide(*this);
    window::Disable(*this);
}

void TSetup::Button1Click() {
    if (Store())
        CloseSequence();
}

// Leaving without OK touches neither the file nor the values in use; the next opening shows those.
void TSetup::Button2Click() {
    CloseSequence();
}

// Escape leaves the dialog the way Cancel does.
void TSetup::keyPressEvent(QKeyEvent* event) {
    // Escape with a modifier, like every other key, goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        Button2Click();
    else
        QWidget::keyPressEvent(event);
}

void TSetup::closeEvent(QCloseEvent* event) {
    // Qt hides the window itself once the event is accepted; the closing sequence does instead.
    event->ignore();
    Button2Click();
}
