#pragma once

#include "model/DefaultColours.h"

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// Tools > Default colours: the colours a line starts in under the Modern rules, one of the
// windows clients commonly have or any two colours, kept as a preference.
class DefaultColoursMenu final : public QObject {
    Q_OBJECT
public:
    explicit DefaultColoursMenu(QWidget* parent);

    QMenu* Menu() const { return menu_; }
    DefaultColours Colours() const { return colours_; }
    // Checks the matching item and keeps the colours as a preference.
    void SetColours(const DefaultColours& colours);

    QAction* BlackOnWhiteAction;
    QAction* WhiteOnBlackAction;
    QAction* LightGreyOnBlackAction;
    QAction* OtherAction;
    // Asks for any two colours, starting from these; nothing when the user cancels. Colour
    // dialogs in the program; tests answer.
    std::function<std::optional<DefaultColours>(const DefaultColours& current)> AskOther;

signals:
    void Changed(const DefaultColours& colours);

private:
    void Choose(const DefaultColours& colours);
    void ChooseOther();
    void Update();

    QMenu* menu_;
    DefaultColours colours_;
};
