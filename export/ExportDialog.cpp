/*
 * Builds the export dialog from a previous choice and turns its buttons back into one. The
 * constructor sets the initial state before connecting the signals, then calls FormatChanged and
 * ContentChanged once itself to bring the enabled states into line. From then on those two run on
 * toggles and only enable or disable controls. Choice reads the buttons afresh at each call, so
 * the dialog keeps no separate copy of the answer.
 */
#include "export/ExportDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Puts the buttons in a titled box, in one row or one column, and in a QButtonGroup, which by
// default lets one button at a time be checked. The box has no parent until the caller adds it to
// a layout; the button group belongs to the box and goes with it.
QGroupBox* Group(const QString& title, std::initializer_list<QRadioButton*> buttons, bool across) {
    auto* box = new QGroupBox(title);
    QBoxLayout* layout = across ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    auto* group = new QButtonGroup(box);
    for (QRadioButton* button : buttons) {
        layout->addWidget(button);
        group->addButton(button);
    }
    return box;
}

} // namespace

ExportDialog::ExportDialog(const ExportChoice& initial, QWidget* parent)
    : QDialog(parent)
    , pngButton(new QRadioButton(QStringLiteral("&PNG picture")))
    , htmlButton(new QRadioButton(QStringLiteral("&HTML page")))
    , ansiButton(new QRadioButton(QStringLiteral("&ANSI terminal text")))
    , scale1Button(new QRadioButton(QStringLiteral("&1x")))
    , scale2Button(new QRadioButton(QStringLiteral("&2x")))
    , channelButton(new QRadioButton(QStringLiteral("as a &channel shows it")))
    , artButton(new QRadioButton(QStringLiteral("the art &alone")))
    , widthBox(new QSpinBox) {
    setWindowTitle(QStringLiteral("Export preview"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group(QStringLiteral("Format"), {pngButton, htmlButton, ansiButton}, false));
    layout->addWidget(Group(QStringLiteral("Picture scale"), {scale1Button, scale2Button}, true));
    QGroupBox* content = Group(QStringLiteral("Content"), {channelButton, artButton}, false);
    // The range has to be set before the value: a QSpinBox starts with 0 to 99 and would cut a
    // width of 120 down to 99.
    widthBox->setRange(NarrowestChannel, WidestChannel);
    widthBox->setSuffix(QStringLiteral(" columns"));
    widthBox->setAccessibleName(QStringLiteral("Channel width"));
    widthBox->setToolTip(QStringLiteral("How wide the channel is, the nick prefix included; "
                                        "longer lines wrap"));
    auto* widthRow = new QHBoxLayout;
    auto* widthLabel = new QLabel(QStringLiteral("channel &width:"));
    widthLabel->setBuddy(widthBox);
    widthRow->addSpacing(20);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(widthBox);
    widthRow->addStretch();
    // Index 1 lies between the channel button at 0 and the art button, so the width stands under
    // the option it belongs to. The cast holds because Group gives its box a QBoxLayout, and
    // insertLayout isn't part of QLayout.
    static_cast<QBoxLayout*>(content->layout())->insertLayout(1, widthRow);
    layout->addWidget(content);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    (initial.format == ExportChoice::Format::Html   ? htmlButton
     : initial.format == ExportChoice::Format::Ansi ? ansiButton
                                                    : pngButton)
        ->setChecked(true);
    (initial.scale == 2 ? scale2Button : scale1Button)->setChecked(true);
    (initial.bare ? artButton : channelButton)->setChecked(true);
    // The spin box clamps what it is given: 0 shows as 20 and 1500 as 1000.
    widthBox->setValue(initial.cols);
    connect(channelButton, &QRadioButton::toggled, this, &ExportDialog::ContentChanged);
    ContentChanged();
    // A change from PNG to HTML toggles two buttons, so FormatChanged can run twice for one click.
    // That does no harm, as it only derives the enabled states from what is checked.
    for (QRadioButton* format : {pngButton, htmlButton, ansiButton})
        connect(format, &QRadioButton::toggled, this, &ExportDialog::FormatChanged);
    FormatChanged();
}

// The scale belongs to the picture alone.
void ExportDialog::FormatChanged() {
    scale1Button->setEnabled(pngButton->isChecked());
    scale2Button->setEnabled(pngButton->isChecked());
}

// The art alone is never wrapped.
void ExportDialog::ContentChanged() {
    widthBox->setEnabled(channelButton->isChecked());
}

ExportChoice ExportDialog::Choice() const {
    ExportChoice choice;
    choice.format = htmlButton->isChecked()   ? ExportChoice::Format::Html
                    : ansiButton->isChecked() ? ExportChoice::Format::Ansi
                                              : ExportChoice::Format::Png;
    // The scale and the width are read even while their controls are disabled, so a picture scale
    // of 2 survives an export as HTML and is offered again.
    choice.scale = scale2Button->isChecked() ? 2 : 1;
    choice.bare = artButton->isChecked();
    choice.cols = widthBox->value();
    return choice;
}
