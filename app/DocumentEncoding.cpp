#include "app/DocumentEncoding.h"

#include "app/CornerChoice.h"
#include "app/PopupEditor.h"
#include "app/Preferences.h"
#include "model/Utf8.h"
#include "platform/UserMessages.h"

#include <QMenu>
#include <QSettings>
#include <QToolButton>

namespace {

const QString EncodingKey = QStringLiteral("document/encoding");
const QString HintKey = QStringLiteral("hints/pastedOutsideCodePage");

// The first line whose bytes are not UTF-8, from 0, or -1.
int FirstBrokenLine(const EditorText& text) {
    for (int i = 0; i < text.LineCount(); ++i) {
        if (!utf8::IsValid(text.Line(i)))
            return i;
    }
    return -1;
}

} // namespace

DocumentEncoding::DocumentEncoding(PopupEditor& editor, UserMessages& messages, QWidget* parent)
    : QObject(parent)
    , editor_(editor)
    , messages_(messages)
    , menu_(new QMenu(QStringLiteral("E&ncoding"), parent))
    , status_(new QToolButton(parent)) {
    menu_->setObjectName(QStringLiteral("Encoding1"));
    windows1252_ = menu_->addAction(QStringLiteral("&Windows-1252 (classic)"), this,
                                    [this] { Choose(TextEncoding::Windows1252); });
    utf8_ =
        menu_->addAction(QStringLiteral("&UTF-8"), this, [this] { Choose(TextEncoding::Utf8); });
    windows1252_->setObjectName(QStringLiteral("EncodingWindows1252"));
    utf8_->setObjectName(QStringLiteral("EncodingUtf8"));
    corner_choice::MakeExclusive(*menu_, {windows1252_, utf8_});
    corner_choice::MakeOpener(*status_, *menu_, QStringLiteral("EncodingStatus"),
                              QStringLiteral("Document encoding"));
    editor_.SetEncoding(ForNewDocuments());
    connect(&editor_, &PopupEditor::encodingChanged, this, &DocumentEncoding::Update);
    // An opened file may hold bytes that are not UTF-8 in a document that already was UTF-8.
    connect(&editor_, &PopupEditor::textReplaced, this, &DocumentEncoding::Update);
    connect(&editor_, &PopupEditor::charactersReplaced, this, &DocumentEncoding::OfferUtf8);
    Update();
}

QString DocumentEncoding::NameOf(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                          : QStringLiteral("Windows-1252");
}

TextEncoding DocumentEncoding::ForNewDocuments() {
    return Preferences().value(EncodingKey).toString() == NameOf(TextEncoding::Utf8)
               ? TextEncoding::Utf8
               : TextEncoding::Windows1252;
}

void DocumentEncoding::Choose(TextEncoding encoding) {
    Preferences().setValue(EncodingKey, NameOf(encoding));
    editor_.SetEncoding(encoding);
    Update();
}

void DocumentEncoding::Update() {
    const TextEncoding encoding = editor_.Encoding();
    (encoding == TextEncoding::Utf8 ? utf8_ : windows1252_)->setChecked(true);
    QString text = NameOf(encoding);
    QString tip = QStringLiteral("The document's encoding: click to read its bytes the other way. "
                                 "Nothing in the text changes.");
    if (encoding == TextEncoding::Utf8) {
        if (const int line = FirstBrokenLine(editor_.Text()); line >= 0) {
            text += QStringLiteral(" \u26A0");
            tip = QStringLiteral("Line %1 holds bytes that are not UTF-8. They show as \uFFFD and "
                                 "are saved unchanged.")
                      .arg(line + 1);
        }
    }
    status_->setText(text);
    status_->setToolTip(tip);
}

// Said once: a user who keeps the classic encoding on purpose need not hear it again.
void DocumentEncoding::OfferUtf8() {
    QSettings settings = Preferences();
    if (settings.value(HintKey).toBool())
        return;
    settings.setValue(HintKey, true);
    messages_.ShowNotice(QStringLiteral(
        "Characters that Windows-1252 does not have were put in as \"?\". To keep them, switch "
        "the document to UTF-8 (Edit > Encoding > UTF-8) before pasting."));
}
