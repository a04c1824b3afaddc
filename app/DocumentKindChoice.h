#pragma once

#include "model/Document.h"
#include "model/DocumentKind.h"

#include <QObject>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The document's kind as the user sees and picks it: a menu of popup and art, and a button in the
// window that names the document's own kind and opens the menu.
class DocumentKindChoice final : public QObject {
    Q_OBJECT
public:
    DocumentKindChoice(Document& document, QWidget* parent);

    QMenu* Menu() const { return menu_; }
    QToolButton* Status() const { return status_; }
    QAction* PopupAction() const { return popup_; }
    QAction* ArtAction() const { return art_; }

    static QString NameOf(DocumentKind kind);

private:
    void Update();

    Document& document_;
    Document::Listening listening_;
    QMenu* menu_;
    QAction* popup_;
    QAction* art_;
    QToolButton* status_;
};
