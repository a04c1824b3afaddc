#include "app/DocumentKindChoice.h"

#include "app/PopupEditor.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

DocumentKindChoice::DocumentKindChoice(PopupEditor& editor, QWidget* parent)
    : QObject(parent)
    , editor_(editor)
    , menu_(new QMenu(QStringLiteral("&Kind"), parent))
    , status_(new QToolButton(parent)) {
    menu_->setObjectName(QStringLiteral("Kind1"));
    auto* group = new QActionGroup(menu_);
    popup_ = menu_->addAction(QStringLiteral("&Popup (ends at its first empty line, 101 lines)"),
                              this, [this] { editor_.SetKind(DocumentKind::Popup); });
    art_ = menu_->addAction(QStringLiteral("&Art (every line, empty lines included)"), this,
                            [this] { editor_.SetKind(DocumentKind::Art); });
    popup_->setObjectName(QStringLiteral("KindPopup"));
    art_->setObjectName(QStringLiteral("KindArt"));
    for (QAction* action : {popup_, art_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    status_->setObjectName(QStringLiteral("KindStatus"));
    status_->setAutoRaise(true);
    status_->setMenu(menu_);
    status_->setPopupMode(QToolButton::InstantPopup);
    status_->setAccessibleName(QStringLiteral("Document kind"));
    status_->setToolTip(QStringLiteral("What the document is played as: a popup ends at its "
                                       "first empty line, art keeps every line. Click to switch."));
    connect(&editor_, &PopupEditor::kindChanged, this, &DocumentKindChoice::Update);
    Update();
}

QString DocumentKindChoice::NameOf(DocumentKind kind) {
    return kind == DocumentKind::Art ? QStringLiteral("Art") : QStringLiteral("Popup");
}

void DocumentKindChoice::Update() {
    const DocumentKind kind = editor_.Kind();
    (kind == DocumentKind::Art ? art_ : popup_)->setChecked(true);
    status_->setText(NameOf(kind));
}
