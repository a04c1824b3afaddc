#pragma once

#include <QWidget>
#include <array>

class QPlainTextEdit;
class QPushButton;
class PopupDocument;

// The character map: a button for each byte 32..255 that inserts it at the editor's caret and
// shows its code, and DelChr, which removes the byte in front of the caret. It stays usable
// while the main window is disabled.
class TForm4 final : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 224;

    explicit TForm4(PopupDocument& editor);

    // The byte a character button inserts: its own, except the place of 168, which is the
    // double quote.
    static unsigned char ByteOfButton(int code);
    // What a screen reader says for a button: the character and its code, as «é, 233».
    static QString SpokenName(unsigned char byte);
    QPushButton* ButtonForCode(int code) const {
        return buttons_[static_cast<std::size_t>(code - 32)];
    }

    QPushButton* Button225;
    QPlainTextEdit* Memo1;

    void InsertCharacter(unsigned char c);
    // The code display, " Alt-" and the code.
    QString CodeDisplay() const;

public slots:
    void Button225Click();

private:
    PopupDocument& editor_;
    std::array<QPushButton*, ButtonCount> buttons_{};
};
