/*
 * A dialog around a colour grid, which alone holds the chosen indices. Each Change from the grid
 * rewrites the label, and the insert buttons read the grid when clicked and emit InsertRequested,
 * so the dialog itself edits nothing and whoever is connected does the inserting.
 */
#include "app/MoreColours.h"

#include "app/ColorGrid99.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MoreColoursDialog::MoreColoursDialog(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MoreColours"));
    setWindowTitle(QStringLiteral("More colours"));
    Grid = new ColorGrid99(this);
    Grid->setToolTip(
        QStringLiteral("Left button or arrows: text colour; right button or Shift+arrows: "
                       "background"));
    choice_ = new QLabel(this);
    InsertForeground = new QPushButton(QStringLiteral("Insert &text colour"), this);
    InsertForeground->setToolTip(QStringLiteral("Insert a code of the chosen text colour"));
    InsertBoth = new QPushButton(QStringLiteral("Insert &both colours"), this);
    InsertBoth->setToolTip(QStringLiteral("Insert a code of the chosen text and background"));
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setToolTip(QStringLiteral("Close the hundred colours"));
    // Push buttons in a QDialog are auto-default, so Enter could press one while the grid has the
    // focus. With this off for both insert buttons, Enter cannot insert a code that way.
    InsertForeground->setAutoDefault(false);
    InsertBoth->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(InsertForeground);
    buttons->addWidget(InsertBoth);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid);
    layout->addWidget(choice_);
    layout->addLayout(buttons);
    // The dialog keeps to the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Grid, &ColorGrid99::Change, this, &MoreColoursDialog::DescribeChoice);
    connect(InsertForeground, &QPushButton::clicked, this, [this] {
        emit InsertRequested(Grid->ForegroundIndex(), Grid->BackgroundIndex(), false);
    });
    connect(InsertBoth, &QPushButton::clicked, this, [this] {
        emit InsertRequested(Grid->ForegroundIndex(), Grid->BackgroundIndex(), true);
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // No Change has arrived yet, so the label needs this first call to show the starting colours.
    DescribeChoice();
}

void MoreColoursDialog::DescribeChoice() {
    choice_->setText(QStringLiteral("Text: colour %1    Background: colour %2")
                         .arg(ColourIndexName(Grid->ForegroundIndex()),
                              ColourIndexName(Grid->BackgroundIndex())));
}
