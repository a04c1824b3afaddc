#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class PopupDocument;

// The character map: a button for each byte 32..255 that inserts it at the editor's caret and
// shows its code, and DelChr, which removes the character in front of the caret. It stays usable
// while the main window is disabled. For a UTF-8 document a second page offers what art is drawn
// with: the block elements, the box-drawing lines and the shapes and symbols most used.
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

    // The characters of the UTF-8 page, in the order of its buttons.
    static const std::vector<char32_t>& ArtCharacters();
    QPushButton* ArtButton(std::size_t index) const { return artButtons_[index]; }
    // Switches between the pages; the art page only for a UTF-8 document.
    QPushButton* PageSwitch;
    bool ShowsArtPage() const { return artShown_; }
    void ShowArtPage(bool shown);
    // The document's encoding changed: the art page is offered only for UTF-8.
    void EncodingChanged();

    // Hears each character picked before it is inserted; true when it took the character, which
    // then stays out of the text (the Draw view's pencil takes it).
    std::function<bool(char32_t c)> CharacterPicked;

    void InsertCharacter(unsigned char c);
    void InsertArtCharacter(char32_t c);
    // The code display, " Alt-" and the code.
    QString CodeDisplay() const;

public slots:
    void Button225Click();

private:
    void ShowCode(const QString& code);

    PopupDocument& editor_;
    std::array<QPushButton*, ButtonCount> buttons_{};
    std::vector<QPushButton*> artButtons_;
    bool artShown_ = false;
};
