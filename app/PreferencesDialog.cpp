/*
 * Shows the recovery and preview settings in a dialog and puts them into effect on OK. The
 * constructor fills the fields from the CrashRecovery object and the form's menu actions, and
 * Apply later writes them back to the same places. The dialog holds both by reference, so they
 * must outlive it. List positions stand for actions, so filling, preselecting and applying must
 * keep one order.
 */
#include "app/PreferencesDialog.h"

#include "app/CrashRecovery.h"
#include "app/DefaultColoursMenu.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The Tools menu's items of the default colours, in the order the dialog lists them.
std::vector<QAction*> ColourActions(TForm1& form) {
    // The index of an action here is its index in the DefaultColours list, both when the dialog
    // opens and in Apply.
    DefaultColoursMenu& menu = *form.DefaultColours1;
    return {menu.BlackOnWhiteAction, menu.WhiteOnBlackAction, menu.LightGreyOnBlackAction,
            menu.OtherAction};
}

} // namespace

PreferencesDialog::PreferencesDialog(TForm1& form, CrashRecovery& recovery)
    : QDialog(&form)
    , RecoveryOn(new QCheckBox(QStringLiteral("&Keep unsaved changes to offer them back after a "
                                              "crash"),
                               this))
    , RecoveryDelay(new QSpinBox(this))
    , Rules(new QComboBox(this))
    , DefaultColours(new QComboBox(this))
    , LivePreview(
          new QCheckBox(QStringLiteral("&Live preview: the preview follows the typing"), this))
    , form_(form)
    , recovery_(recovery) {
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* recoveryBox = new QGroupBox(QStringLiteral("Recovery"), this);
    auto* recoveryForm = new QFormLayout(recoveryBox);
    recoveryForm->addRow(RecoveryOn);
    RecoveryDelay->setRange(1, 30);
    RecoveryDelay->setSuffix(QStringLiteral(" s"));
    recoveryForm->addRow(QStringLiteral("&Write changes within"), RecoveryDelay);
    connect(RecoveryOn, &QCheckBox::toggled, RecoveryDelay, &QWidget::setEnabled);

    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    auto* previewForm = new QFormLayout(previewBox);
    // Classic is entry 0 and Modern entry 1, which the preselection below and Apply count on. The
    // & marks a menu shortcut and would show as a plain character in the list.
    for (QAction* rules : {form.Classic1, form.Modern1})
        Rules->addItem(rules->text().remove(QLatin1Char('&')));
    previewForm->addRow(QStringLiteral("&Rules"), Rules);
    for (QAction* colours : ColourActions(form))
        DefaultColours->addItem(colours->text().remove(QLatin1Char('&')));
    previewForm->addRow(QStringLiteral("&Default colours (Modern rules)"), DefaultColours);
    previewForm->addRow(LivePreview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(recoveryBox);
    layout->addWidget(previewBox);
    layout->addWidget(buttons);

    RecoveryOn->setChecked(recovery.Enabled());
    // Rounds up to whole seconds: a count of 1500 gives 2499 / 1000 = 2. The spin box then holds
    // the value within 1 to 30.
    RecoveryDelay->setValue(static_cast<int>((recovery.Delay().count() + 999) / 1000));
    // Needed besides the connection above: a new check box is already off, so setting it to off
    // emits no toggled and would leave the delay enabled.
    RecoveryDelay->setEnabled(recovery.Enabled());
    Rules->setCurrentIndex(form.Modern1->isChecked() ? 1 : 0);
    const std::vector<QAction*> colours = ColourActions(form);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // If no action is checked, the list stays on its first entry.
        if (colours[i]->isChecked())
            DefaultColours->setCurrentIndex(static_cast<int>(i));
    }
    LivePreview->setChecked(form.LivePreview1->isChecked());
}

// Each setting goes through the menu item that sets it, only when it changed: Other colours asks
// for its colours as the menu does.
void PreferencesDialog::Apply() {
    // These two are set at every OK, changed or not.
    recovery_.SetEnabled(RecoveryOn->isChecked());
    recovery_.SetDelay(std::chrono::seconds(RecoveryDelay->value()));
    QAction* rules = Rules->currentIndex() == 1 ? form_.Modern1 : form_.Classic1;
    if (!rules->isChecked())
        rules->trigger();
    QAction* colours =
        ColourActions(form_)[static_cast<std::size_t>(DefaultColours->currentIndex())];
    if (!colours->isChecked())
        colours->trigger();
    // Unlike trigger, setChecked does nothing when the state is already the same, so it needs no
    // test.
    form_.LivePreview1->setChecked(LivePreview->isChecked());
}

void OpenPreferences(TForm1& form) {
    CrashRecovery* recovery = form.findChild<CrashRecovery*>();
    // Without a CrashRecovery among the form's children, no dialog opens.
    if (recovery == nullptr)
        return;
    PreferencesDialog dialog(form, *recovery);
    dialog.exec();
}
