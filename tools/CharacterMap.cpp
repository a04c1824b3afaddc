#include "tools/CharacterMap.h"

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
        const unsigned char byte = ByteOfButton(code);
        const QChar shown = cp1252::toChar(byte);
        // A lone ampersand would mark a keyboard accelerator.
        const QString caption = shown == QLatin1Char('&') ? QStringLiteral("&&") : QString(shown);
        auto* button = new QPushButton(caption, this);
        const int row = code / 32 - 1;
        const int column = code % 32;
        button->setGeometry(16 + 16 * column, 16 + 24 * row, 17, 25);
        button->setFont(face);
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
        character = cp1252::toChar(byte);
    }
    return QStringLiteral("%1, %2").arg(character).arg(byte);
}

unsigned char TForm4::ByteOfButton(int code) {
    return code == 168 ? '"' : static_cast<unsigned char>(code);
}

QString TForm4::CodeDisplay() const {
    return Memo1->document()->findBlockByNumber(1).text();
}

void TForm4::InsertCharacter(unsigned char c) {
    QTextCursor line(Memo1->document()->findBlockByNumber(1));
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    line.insertText(QStringLiteral(" Alt-%1").arg(c));
    // The display's second line is the one in view.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    InsertAtCaret(editor_, std::string(1, static_cast<char>(c)));
}

void TForm4::Button225Click() {
    DeleteBeforeCaret(editor_);
}
