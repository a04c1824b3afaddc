/*
 * Takes four preferences dialogs through one program: one applied untouched, one rejected after
 * edits, one applied after edits, and one opened to read the result back. They share the same
 * window and crash recovery, so their order matters: the first two must leave the starting values
 * in place for the next.
 */
#include "app/PreferencesDialog.h"
#include "app/CrashRecovery.h"
#include "app/DefaultColoursMenu.h"
#include "recovery/RecoveryRecorder.h"
#include "tests/support/FreshProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>

// OK sets each preference as its menu item does, and the recovery ones as the recorder's; the
// dialog starts from what is in force, so that OK without a change changes nothing.
TEST(PreferencesDialog, OkSetsWhatTheMenusSetAndCancelNothing) {
    FreshProgram fresh;
    TForm1& form = fresh.form;
    // Looked up by type among the window's children, so the window must own a CrashRecovery.
    CrashRecovery& recovery = *form.findChild<CrashRecovery*>();
    {
        PreferencesDialog unchanged(form, recovery);
        EXPECT_TRUE(unchanged.RecoveryOn->isChecked());
        EXPECT_EQ(unchanged.RecoveryDelay->value(), 1);
        unchanged.Apply();
        EXPECT_EQ(form.Rules(), PreviewRules::Classic);
        EXPECT_FALSE(form.LivePreview1->isChecked());
    }
    {
        PreferencesDialog cancelled(form, recovery);
        // Both edits differ from what is in force, so a dialog that wrote through on each change
        // would fail below.
        cancelled.Rules->setCurrentIndex(1);
        cancelled.RecoveryOn->setChecked(false);
        cancelled.reject();
        EXPECT_EQ(form.Rules(), PreviewRules::Classic);
        EXPECT_TRUE(recovery.Recorder().Enabled());
    }
    PreferencesDialog dialog(form, recovery);
    dialog.RecoveryOn->setChecked(false);
    dialog.RecoveryDelay->setValue(2);
    dialog.Rules->setCurrentIndex(1);
    dialog.DefaultColours->setCurrentIndex(2);
    dialog.LivePreview->setChecked(true);
    dialog.Apply();
    EXPECT_FALSE(recovery.Recorder().Enabled());
    EXPECT_EQ(recovery.Recorder().Delay(), std::chrono::seconds(2));
    EXPECT_EQ(form.Rules(), PreviewRules::Modern);
    EXPECT_TRUE(form.Modern1->isChecked());
    EXPECT_TRUE(form.DefaultColours1->LightGreyOnBlackAction->isChecked());
    EXPECT_TRUE(form.LivePreview1->isChecked());

    // Its widgets are new, so the values must have been read back from the window and the
    // recorder.
    PreferencesDialog reopened(form, recovery);
    EXPECT_FALSE(reopened.RecoveryOn->isChecked());
    EXPECT_EQ(reopened.RecoveryDelay->value(), 2);
    EXPECT_EQ(reopened.Rules->currentIndex(), 1);
    EXPECT_EQ(reopened.DefaultColours->currentIndex(), 2);
    EXPECT_TRUE(reopened.LivePreview->isChecked());
}
