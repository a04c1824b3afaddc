#pragma once

#include <QDialog>

class CrashRecovery;
class QCheckBox;
class QComboBox;
class QSpinBox;
class TForm1;

// File > Preferences: recovery on or off and its delay, and the preview's settings that the Tools
// menu also holds (the rules, the default colours, live preview). OK does what the menu items do;
// Cancel changes nothing.
class PreferencesDialog final : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(TForm1& form, CrashRecovery& recovery);

    QCheckBox* RecoveryOn;
    QSpinBox* RecoveryDelay;
    QComboBox* Rules;
    QComboBox* DefaultColours;
    QCheckBox* LivePreview;

    void Apply();

private:
    TForm1& form_;
    CrashRecovery& recovery_;
};

// Opens the dialog over the window, for the window's menu item.
void OpenPreferences(TForm1& form);
