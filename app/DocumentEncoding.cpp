/*
 * Lets the user see and change how the document's bytes are read. The document holds the encoding;
 * the menu's check mark, the button and the convert item are derived from it in Update, which runs
 * after a choice and when the document reports a new encoding or a replaced text. Choose changes
 * the reading and leaves the bytes alone, while ConvertToUtf8 rewrites the bytes first and then
 * goes through Choose. The editor's signal about replaced characters leads to a hint whose flag is
 * kept in the preferences.
 */
#include "app/DocumentEncoding.h"

#include "app/CornerChoice.h"
#include "app/PopupEditor.h"
#include "app/Preferences.h"
#include "model/EditControl.h"
#include "model/Utf8.h"
#include "platform/TextCodec.h"
#include "platform/UserMessages.h"

#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {

const QString EncodingKey = QStringLiteral("document/encoding");
const QString HintKey = QStringLiteral("hints/pastedOutsideCodePage");

// The first line whose bytes are not UTF-8, from 0, or -1.
int FirstBrokenLine(const EditorText& text) {
    // Stops at the first broken line, so a valid text is the longest case: its lines are all
    // checked.
    for (int i = 0; i < text.LineCount(); ++i) {
        if (!utf8::IsValid(text.Line(i)))
            return i;
    }
    return -1;
}

} // namespace

DocumentEncoding::DocumentEncoding(Document& document, PopupEditor& editor, UserMessages& messages,
                                   QWidget* parent)
    : QObject(parent)
    , document_(document)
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
    menu_->addSeparator();
    // Added after the exclusive pair was made and left out of it: this is a command, not a state
    // that can be checked.
    convert_ = menu_->addAction(QStringLiteral("&Convert the text to UTF-8"), this,
                                [this] { ConvertToUtf8(); });
    convert_->setObjectName(QStringLiteral("EncodingConvertToUtf8"));
    corner_choice::MakeOpener(*status_, *menu_, QStringLiteral("EncodingStatus"),
                              QStringLiteral("Document encoding"));
    // Set before the listener exists, so the first display comes from the Update at the end.
    document_.SetEncoding(ForNewDocuments());
    // An opened file may hold bytes that are not UTF-8 in a document that already was UTF-8.
    listening_ = document_.Listen([this](Document::Changes changes) {
        if ((changes & (Document::EncodingChanged | Document::TextReplaced)) != 0)
            Update();
    });
    connect(&editor, &PopupEditor::charactersReplaced, this, &DocumentEncoding::OfferUtf8);
    Update();
}

QString DocumentEncoding::NameOf(TextEncoding encoding) {
    // The name is shown on the button and also stored as the preference. Rewording it would make
    // choices stored earlier unreadable to ForNewDocuments.
    return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                          : QStringLiteral("Windows-1252");
}

TextEncoding DocumentEncoding::ForNewDocuments() {
    // A missing or unknown value falls to Windows-1252.
    return Preferences().value(EncodingKey).toString() == NameOf(TextEncoding::Utf8)
               ? TextEncoding::Utf8
               : TextEncoding::Windows1252;
}

// Update is called here as well, so the display is right even if the document sends no notice for
// an encoding it already has.
void DocumentEncoding::Choose(TextEncoding encoding) {
    Preferences().setValue(EncodingKey, NameOf(encoding));
    document_.SetEncoding(encoding);
    Update();
}

void DocumentEncoding::ConvertToUtf8() {
    // Converting twice would spoil the text: the byte E9 becomes C3 A9, and reading those two as
    // Windows-1252 again would give C3 83 C2 A9.
    if (document_.Encoding() == TextEncoding::Utf8)
        return;
    // Only the lines beyond ASCII change; the codes and every other byte read the same in both.
    const EditorText& text = document_.Text();
    // The edits are gathered first and applied together, so that their positions all refer to the
    // old text. An edit spans a whole line in bytes: "caf" with the byte E9 is replaced from 0 to
    // 4 by five bytes.
    std::vector<EditControl::TextEdit> edits;
    for (int i = 0; i < text.LineCount(); ++i) {
        const std::string& line = text.Line(i);
        // The cast matters where char is signed: E9 would be -23 there, count as below 0x80 and be
        // skipped. An empty line passes the test and gets no edit.
        if (std::all_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        edits.push_back(
            {{i, 0},
             {i, static_cast<int>(line.size())},
             textcodec::FromQString(textcodec::ToQString(line, TextEncoding::Windows1252),
                                    TextEncoding::Utf8)});
    }
    // A text of plain ASCII needs no edit and just changes its encoding.
    if (!edits.empty())
        document_.Edit().Apply(edits, false);
    // Through Choose, so a conversion also makes UTF-8 the encoding for new documents.
    Choose(TextEncoding::Utf8);
}

void DocumentEncoding::Update() {
    const TextEncoding encoding = document_.Encoding();
    (encoding == TextEncoding::Utf8 ? utf8_ : windows1252_)->setChecked(true);
    // There is nothing to convert in a document that is already UTF-8, the same rule that
    // ConvertToUtf8 checks for itself.
    convert_->setEnabled(encoding != TextEncoding::Utf8);
    QString text = NameOf(encoding);
    QString tip = QStringLiteral("The document's encoding: click to read its bytes the other way. "
                                 "Nothing in the text changes.");
    if (encoding == TextEncoding::Utf8) {
        if (const int line = FirstBrokenLine(document_.Text()); line >= 0) {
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
    // The flag is in the preferences, so the hint stays away in later runs and for other documents
    // too.
    if (settings.value(HintKey).toBool())
        return;
    settings.setValue(HintKey, true);
    messages_.ShowNotice(QStringLiteral(
        "Characters that Windows-1252 does not have were put in as \"?\". To keep them, switch "
        "the document to UTF-8 (Edit > Encoding > UTF-8) before pasting."));
}
