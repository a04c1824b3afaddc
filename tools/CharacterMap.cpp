/*
 * Builds a window of buttons that each put one character at the caret of the given document. Two
 * pages of buttons share the same area: the codes 32 to 255, and art characters that can be shown
 * only while the document is UTF-8. A click first shows the character's code, then offers the
 * character to CharacterPicked, and changes the document only when that is unset or returns false.
 * EncodingChanged has to run after the document's encoding changes, or the page and its switch
 * keep their former state.
 */
#include "tools/CharacterMap.h"

#include "model/Utf8.h"
#include "platform/Cp1252.h"
#include "platform/Fonts.h"
#include "tools/CodeInsertion.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

TForm4::TForm4(PopupDocument& editor)
    : QWidget(nullptr, Qt::Window)
    , editor_(editor) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Tintrow Character's"));
    resize(653, 225);
    move(84, 164);
    setFont(fonts::Named(QStringLiteral("MS Sans Serif"), 11));

    const QFont face = fonts::Named(QStringLiteral("Fixedsys"), 11);
    for (int code = 32; code < 256; ++code) {
        // Caption, spoken name and click go by the byte, while place and object name go by the
        // code; the two differ for one button.
        const unsigned char byte = ByteOfButton(code);
        const QChar shown = cp1252::ToChar(byte);
        // A lone ampersand would mark a keyboard accelerator.
        const QString caption = shown == QLatin1Char('&') ? QStringLiteral("&&") : QString(shown);
        auto* button = new QPushButton(caption, this);
        // Code 65 gives row 1 and column 1, which puts its button at (32, 40). Buttons are one
        // pixel larger than the grid's step, so neighbours share an edge.
        const int row = code / 32 - 1;
        const int column = code % 32;
        button->setGeometry(16 + 16 * column, 16 + 24 * row, 17, 25);
        button->setFont(face);
        // Codes 32 to 255 become Button1 to Button224, and the delete button carries on the
        // numbering.
        button->setObjectName(QStringLiteral("Button%1").arg(code - 31));
        button->setAccessibleName(SpokenName(byte));
        button->setAccessibleDescription(QStringLiteral("Inserts this character at the caret"));
        connect(button, &QPushButton::clicked, this, [this, byte] { InsertCharacter(byte); });
        buttons_[static_cast<std::size_t>(code - 32)] = button;
    }

    Button225 = new QPushButton(QStringLiteral("DelChr"), this);
    Button225->setObjectName(QStringLiteral("Button225"));
    Button225->setGeometry(552, 16, 75, 25);
    connect(Button225, &QPushButton::clicked, this, &TForm4::Button225Click);

    // The art page's buttons stand where the classic ones do, 32 to a row.
    const std::vector<char32_t>& art = ArtCharacters();
    for (std::size_t i = 0; i < art.size(); ++i) {
        const char32_t c = art[i];
        const QString code =
            QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        auto* button = new QPushButton(QString::fromUcs4(&c, 1), this);
        const auto row = static_cast<int>(i / 32);
        const auto column = static_cast<int>(i % 32);
        button->setGeometry(16 + 16 * column, 16 + 24 * row, 17, 25);
        button->setFont(face);
        // Dropping the "U+" gives names such as Art2580.
        button->setObjectName(QStringLiteral("Art%1").arg(code.mid(2)));
        button->setToolTip(code);
        button->setAccessibleName(QStringLiteral("%1, %2").arg(QString::fromUcs4(&c, 1), code));
        button->setAccessibleDescription(QStringLiteral("Inserts this character at the caret"));
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, c] { InsertArtCharacter(c); });
        artButtons_.push_back(button);
    }
    PageSwitch = new QPushButton(QStringLiteral("UTF-8 art"), this);
    PageSwitch->setObjectName(QStringLiteral("PageSwitch"));
    PageSwitch->setGeometry(552, 48, 75, 25);
    connect(PageSwitch, &QPushButton::clicked, this, [this] { ShowArtPage(!artShown_); });
    // This needs PageSwitch and both sets of buttons to exist, as it sets the switch's first state
    // and may show or hide every button.
    EncodingChanged();

    // The line break makes two blocks, so the second one, which ShowCode writes and CodeDisplay
    // reads, exists before the first click.
    Memo1 = new QPlainTextEdit(QStringLiteral("\n"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(552, 168, 73, 17);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Character code"));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(0);
}

QString TForm4::SpokenName(unsigned char byte) {
    // Characters that show nothing a screen reader could say are named in words.
    QString character;
    switch (byte) {
    case 32:
        character = QStringLiteral("space");
        break;
    case 127:
        character = QStringLiteral("delete");
        break;
    case 160:
        character = QStringLiteral("no-break space");
        break;
    case 173:
        character = QStringLiteral("soft hyphen");
        break;
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        character = QStringLiteral("unassigned");
        break;
    default:
        character = cp1252::ToChar(byte);
    }
    // The number tells apart buttons that sound alike: byte 65 gives "A, 65", and each unassigned
    // byte has its own.
    return QStringLiteral("%1, %2").arg(character).arg(byte);
}

// Code 168 stands for the double quote, which therefore has two buttons, while byte 168 has none.
unsigned char TForm4::ByteOfButton(int code) {
    return code == 168 ? '"' : static_cast<unsigned char>(code);
}

QString TForm4::CodeDisplay() const {
    return Memo1->document()->findBlockByNumber(1).text();
}

// The list is built on the first call and kept. Its order is the layout: 32 block characters fill
// the first row, 128 box lines the next four, and the symbols follow.
const std::vector<char32_t>& TForm4::ArtCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::vector<char32_t> all;
        for (char32_t c = 0x2580; c <= 0x259F; ++c)
            all.push_back(c);
        for (char32_t c = 0x2500; c <= 0x257F; ++c)
            all.push_back(c);
        for (const char32_t c : U"■□▪▲►▼◄●○◆♥♦♣♠★☆♪♫·•…°±×÷")
            all.push_back(c);
        return all;
    }();
    return characters;
}

void TForm4::EncodingChanged() {
    const bool utf8 = editor_.Encoding() == TextEncoding::Utf8;
    PageSwitch->setEnabled(utf8);
    PageSwitch->setToolTip(utf8 ? QStringLiteral("Blocks, box lines and symbols")
                                : QStringLiteral("Only a UTF-8 document can hold the art "
                                                 "characters (Edit > Encoding)"));
    // Leaving UTF-8 closes the art page, but entering it only enables the switch and leaves the
    // classic page up.
    if (!utf8)
        ShowArtPage(false);
}

void TForm4::ShowArtPage(bool shown) {
    // The encoding is checked here too, so a request for art in another encoding gives the classic
    // page. The switch's click inverts this stored result, not the request.
    artShown_ = shown && editor_.Encoding() == TextEncoding::Utf8;
    for (QPushButton* button : buttons_)
        button->setVisible(!artShown_);
    for (QPushButton* button : artButtons_)
        button->setVisible(artShown_);
    PageSwitch->setText(artShown_ ? QStringLiteral("Classic") : QStringLiteral("UTF-8 art"));
}

void TForm4::ShowCode(const QString& code) {
    QTextCursor line(Memo1->document()->findBlockByNumber(1));
    // Selecting to the end of the block makes the insertion replace the previous code instead of
    // adding to it.
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    line.insertText(code);
    // The display's second line is the one in view.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TForm4::InsertCharacter(unsigned char c) {
    ShowCode(QStringLiteral(" Alt-%1").arg(c));
    // The callback gets the Unicode value, not the byte: 0x80, the euro sign, arrives as 0x20AC.
    // When it returns true the document stays as it is.
    if (CharacterPicked && CharacterPicked(cp1252::ToChar(c).unicode()))
        return;
    std::string bytes(1, static_cast<char>(c));
    // A UTF-8 document takes the character the byte stands for in the code page.
    if (editor_.Encoding() == TextEncoding::Utf8 && c >= 0x80) {
        // Bytes below 0x80 are the same in UTF-8, but 0x80 has to become the three bytes E2 82 AC.
        bytes.clear();
        utf8::Append(bytes, cp1252::ToChar(c).unicode());
    }
    InsertAtCaret(editor_, bytes);
}

void TForm4::InsertArtCharacter(char32_t c) {
    ShowCode(QStringLiteral(" U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
    if (CharacterPicked && CharacterPicked(c))
        return;
    // The bytes are UTF-8 without a look at the encoding, which relies on art buttons being
    // visible only for a UTF-8 document. U+2588 goes in as E2 96 88.
    std::string bytes;
    utf8::Append(bytes, c);
    InsertAtCaret(editor_, bytes);
}

void TForm4::Button225Click() {
    DeleteBeforeCaret(editor_);
}
