#include "app/DocumentKindChoice.h"

#include "app/CornerChoice.h"
#include "app/PopupEditor.h"

#include <QMenu>
#include <QToolButton>

DocumentKindChoice::DocumentKindChoice(PopupEditor& editor, QWidget* parent)
    : QObject(parent)
    , editor_(editor)
    , menu_(new QMenu(QStringLiteral("&Kind"), parent))
    , status_(new QToolButton(parent)) {
    menu_->setObjectName(QStringLiteral("Kind1"));
    popup_ = menu_->addAction(QStringLiteral("&Popup (ends at its first empty line, 101 lines)"),
                              this, [this] { editor_.SetKind(DocumentKind::Popup); });
    art_ = menu_->addAction(QStringLiteral("&Art (every line, empty lines included)"), this,
                            [this] { editor_.SetKind(DocumentKind::Art); });
    popup_->setObjectName(QStringLiteral("KindPopup"));
    art_->setObjectName(QStringLiteral("KindArt"));
    corner_choice::MakeExclusive(*menu_, {popup_, art_});
    corner_choice::MakeOpener(*status_, *menu_, QStringLiteral("KindStatus"),
                              QStringLiteral("Document kind"));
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
