/*
 * Lets the user switch the document between popup and art, from a menu or the button that opens
 * it. The menu items just set the kind on the document; its KindChanged notice leads to Update,
 * which sets the check mark and the button's text, so a kind set elsewhere shows as well. Unlike
 * the encoding, the choice is not stored here as a preference.
 */
#include "app/DocumentKindChoice.h"

#include "app/CornerChoice.h"

#include <QMenu>
#include <QToolButton>

DocumentKindChoice::DocumentKindChoice(Document& document, QWidget* parent)
    : QObject(parent)
    , document_(document)
    , menu_(new QMenu(QStringLiteral("&Kind"), parent))
    , status_(new QToolButton(parent)) {
    menu_->setObjectName(QStringLiteral("Kind1"));
    popup_ = menu_->addAction(QStringLiteral("&Popup (ends at its first empty line, 101 lines)"),
                              this, [this] { document_.SetKind(DocumentKind::Popup); });
    art_ = menu_->addAction(QStringLiteral("&Art (every line, empty lines included)"), this,
                            [this] { document_.SetKind(DocumentKind::Art); });
    popup_->setObjectName(QStringLiteral("KindPopup"));
    art_->setObjectName(QStringLiteral("KindArt"));
    corner_choice::MakeExclusive(*menu_, {popup_, art_});
    corner_choice::MakeOpener(*status_, *menu_, QStringLiteral("KindStatus"),
                              QStringLiteral("Document kind"));
    status_->setToolTip(QStringLiteral("What the document is played as: a popup ends at its "
                                       "first empty line, art keeps every line. Click to switch."));
    listening_ = document_.Listen([this](Document::Changes changes) {
        if ((changes & Document::KindChanged) != 0)
            Update();
    });
    // The document may have had its kind before the listener was added, so the first state is read
    // here.
    Update();
}

QString DocumentKindChoice::NameOf(DocumentKind kind) {
    // Whatever is not Art counts as Popup, here and in Update, so a further kind would need both
    // places changed.
    return kind == DocumentKind::Art ? QStringLiteral("Art") : QStringLiteral("Popup");
}

void DocumentKindChoice::Update() {
    const DocumentKind kind = document_.Kind();
    (kind == DocumentKind::Art ? art_ : popup_)->setChecked(true);
    status_->setText(NameOf(kind));
}
