/*
 * Holds the default text and background colours and shows them as four exclusive menu items. The
 * constructor builds the menu and loads the stored pair; after that, picks from the menu pass
 * through Choose to SetColours, which stores the pair and calls Update to set the check mark and
 * the text of Other. Choose emits Changed when the pair differs from the last one, while
 * SetColours called from outside stores and shows without a signal.
 */
#include "app/DefaultColoursMenu.h"

#include "app/CornerChoice.h"
#include "app/Preferences.h"
#include "platform/ColorRef.h"

#include <QColorDialog>
#include <QMenu>

namespace {

const QString ColoursKey = QStringLiteral("preview/defaultColours");

// Each colour in a dialog of its own, text first, as the code names them.
std::optional<DefaultColours> AskInDialogs(QWidget* parent, const DefaultColours& current) {
    // A cancelled dialog returns an invalid colour. Cancelling the second one gives up the first
    // choice as well, so the caller gets a whole pair or nothing.
    const QColor fore = QColorDialog::getColor(ToQColor(current.fore), parent,
                                               QStringLiteral("Default text colour"));
    if (!fore.isValid())
        return std::nullopt;
    const QColor back = QColorDialog::getColor(ToQColor(current.back), parent,
                                               QStringLiteral("Default background colour"));
    if (!back.isValid())
        return std::nullopt;
    return DefaultColours{MakeColor(fore.red(), fore.green(), fore.blue()),
                          MakeColor(back.red(), back.green(), back.blue())};
}

} // namespace

DefaultColoursMenu::DefaultColoursMenu(QWidget* parent)
    : QObject(parent)
    , AskOther([parent](const DefaultColours& current) { return AskInDialogs(parent, current); })
    , menu_(new QMenu(QStringLiteral("Def&ault colours (Modern rules)"), parent)) {
    menu_->setObjectName(QStringLiteral("DefaultColours1"));
    menu_->setToolTipsVisible(true);
    BlackOnWhiteAction =
        menu_->addAction(QStringLiteral("&Black on white"), this, [this] { Choose(BlackOnWhite); });
    WhiteOnBlackAction =
        menu_->addAction(QStringLiteral("&White on black"), this, [this] { Choose(WhiteOnBlack); });
    LightGreyOnBlackAction = menu_->addAction(QStringLiteral("&Light grey on black"), this,
                                              [this] { Choose(LightGreyOnBlack); });
    OtherAction = menu_->addAction(QStringLiteral("&Other colours\u2026"), this,
                                   &DefaultColoursMenu::ChooseOther);
    BlackOnWhiteAction->setObjectName(QStringLiteral("DefaultBlackOnWhite"));
    WhiteOnBlackAction->setObjectName(QStringLiteral("DefaultWhiteOnBlack"));
    LightGreyOnBlackAction->setObjectName(QStringLiteral("DefaultLightGreyOnBlack"));
    OtherAction->setObjectName(QStringLiteral("DefaultOther"));
    menu_->menuAction()->setToolTip(
        QStringLiteral("The colours of the client's window, which a line starts in and a reset "
                       "and colour 99 give back"));
    corner_choice::MakeExclusive(
        *menu_, {BlackOnWhiteAction, WhiteOnBlackAction, LightGreyOnBlackAction, OtherAction});
    // A stored value of another form leaves black on white.
    colours_ = ParseDefaultColours(Preferences().value(ColoursKey).toString().toStdString())
                   .value_or(BlackOnWhite);
    // Called directly rather than through SetColours, so that loading neither writes the
    // preference nor replaces a stored value that could not be read. The items must exist and be
    // checkable by now.
    Update();
}

void DefaultColoursMenu::SetColours(const DefaultColours& colours) {
    colours_ = colours;
    Preferences().setValue(ColoursKey, QString::fromStdString(DefaultColoursText(colours)));
    Update();
}

void DefaultColoursMenu::Choose(const DefaultColours& colours) {
    // Compared before SetColours overwrites colours_; afterwards the two would be equal and
    // Changed would never be sent. Picking the item already in force therefore stores it again but
    // stays silent.
    const bool changed = colours != colours_;
    SetColours(colours);
    if (changed)
        emit Changed(colours);
}

void DefaultColoursMenu::ChooseOther() {
    // The click has already moved the check mark to Other. After a cancel Update moves it back,
    // for example to black on white. A pair picked in the dialogs that equals a named one ends up
    // checked under that name.
    if (const std::optional<DefaultColours> colours = AskOther(colours_))
        Choose(*colours);
    else
        Update();
}

// The item of the colours in force is checked; colours of no named item check Other and show
// there.
void DefaultColoursMenu::Update() {
    // Setting the check mark from code does not trigger the action, so this does not lead back
    // into Choose.
    QAction* named = colours_ == BlackOnWhite       ? BlackOnWhiteAction
                     : colours_ == WhiteOnBlack     ? WhiteOnBlackAction
                     : colours_ == LightGreyOnBlack ? LightGreyOnBlackAction
                                                    : nullptr;
    (named != nullptr ? named : OtherAction)->setChecked(true);
    // Cut at fixed places: characters 0 to 6 are the first colour, character 7 parts them, and the
    // second starts at 8. A change to the form DefaultColoursText gives must be followed here, as
    // substr(8) throws on a text shorter than eight characters.
    const std::string text = DefaultColoursText(colours_);
    OtherAction->setText(named != nullptr ? QStringLiteral("&Other colours\u2026")
                                          : QStringLiteral("&Other colours (%1 on %2)\u2026")
                                                .arg(QString::fromStdString(text.substr(0, 7)),
                                                     QString::fromStdString(text.substr(8))));
}
