#pragma once

#include "model/Document.h"
#include "model/TextEncoding.h"

#include <QObject>

class PopupEditor;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class UserMessages;

// The document's encoding as the user sees and picks it: a menu of the two encodings and the
// conversion of the text to UTF-8, a button in the window that names the document's own and opens
// the menu, the choice kept for new documents, and a hint, given once, when pasted text does not
// fit Windows-1252.
class DocumentEncoding final : public QObject {
    Q_OBJECT
public:
    // The editor says when pasted text did not fit.
    DocumentEncoding(Document& document, PopupEditor& editor, UserMessages& messages,
                     QWidget* parent);

    QMenu* Menu() const { return menu_; }
    QToolButton* Status() const { return status_; }
    QAction* Windows1252Action() const { return windows1252_; }
    QAction* Utf8Action() const { return utf8_; }
    QAction* ConvertAction() const { return convert_; }

    // What the user chose last; Windows-1252 until then.
    static TextEncoding ForNewDocuments();
    // Reads the document's bytes the other way; the choice is kept for new documents.
    void Choose(TextEncoding encoding);
    // Writes the characters of a Windows-1252 document in UTF-8, each looking as it did, as one
    // undo step, and makes the document UTF-8; Undo gives back the old bytes, read as UTF-8.
    void ConvertToUtf8();
    // Shows the document's encoding, and whether its bytes read as what it claims.
    void Update();

    static QString NameOf(TextEncoding encoding);

private:
    void OfferUtf8();

    Document& document_;
    Document::Listening listening_;
    UserMessages& messages_;
    QMenu* menu_;
    QAction* windows1252_;
    QAction* utf8_;
    QAction* convert_;
    QToolButton* status_;
};
