/*
 * Checks the dialog that turns a picture into art: its choices, its preview and its import button.
 * Tests set the widgets directly and read back Options for what was asked and Shown for what was
 * made. The preview arrives later through a signal, so tests that look at Shown, the meter or the
 * button call Settled first, while those that read only choices do not wait.
 */
#include "picture/PictureDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>

namespace {

QImage Photo() {
    QImage photo(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            photo.setPixelColor(x, y, QColor::fromHsv((x + y * 3) % 360, 200, 100 + y));
    return photo;
}

PictureDialogSetup ChannelOf(PreviewRules rules, int room) {
    PictureDialogSetup setup;
    setup.rules = rules;
    setup.room = room;
    setup.cellAspect = 0.5;
    return setup;
}

// Waits for the preview the last change asked for.
void Settled(PictureDialog& dialog) {
    // The spy catches only signals sent after it is made, so this relies on the preview being
    // shown from the event loop, which wait runs. Without a pending preview it fails after five
    // seconds. The assertion leaves this helper only, and the calling test goes on.
    QSignalSpy shown(&dialog, &PictureDialog::previewShown);
    ASSERT_TRUE(shown.wait(5000));
}

} // namespace

TEST(PictureDialog, ThePreviewFollowsTheChoicesAndTheMeterCountsTheLongestLine) {
    PictureDialog dialog(Photo(), QStringLiteral("photo.png"),
                         ChannelOf(PreviewRules::Modern, 400));
    Settled(dialog);
    EXPECT_EQ(dialog.Shown().columns, 80);
    // 80 columns × 100 ÷ 200 × 0.5 gives 20 rows.
    EXPECT_EQ(dialog.Shown().cells.size(), 20u);
    EXPECT_FALSE(dialog.Preview->pixmap().isNull());
    EXPECT_TRUE(dialog.Meter->text().contains(
        QStringLiteral("longest line %1/400").arg(dialog.Shown().LongestLine())));

    dialog.Width->setValue(120);
    dialog.Fit->setChecked(true);
    Settled(dialog);
    EXPECT_LT(dialog.Shown().columns, 120);
    EXPECT_LE(dialog.Shown().LongestLine(), 400);
    // Fitting narrows the art shown, while the options keep the width that was asked for.
    EXPECT_EQ(dialog.Options().columns, 120);
    EXPECT_TRUE(dialog.Import->isEnabled());
}

TEST(PictureDialog, ChoicesNoDocumentCanHoldCannotBeMade) {
    PictureDialog classic(Photo(), QStringLiteral("photo.png"),
                          ChannelOf(PreviewRules::Classic, 400));
    // The Classic rules name the sixteen colours only.
    const auto* palettes = qobject_cast<QStandardItemModel*>(classic.Palette->model());
    EXPECT_FALSE(palettes->item(1)->isEnabled());
    EXPECT_EQ(classic.Colours->count(), 16);
    EXPECT_EQ(classic.Options().colours.size(), 16u);
    // Blocks are not in Windows-1252: only whole cells can be.
    classic.Form->setCurrentIndex(static_cast<int>(CellForm::Whole));
    classic.Encoding->setCurrentIndex(1);
    EXPECT_EQ(classic.Options().encoding, TextEncoding::Windows1252);
    // Quarter blocks cannot be written in Windows-1252, so this change must also take back the
    // encoding chosen above.
    classic.Form->setCurrentIndex(static_cast<int>(CellForm::QuarterBlocks));
    EXPECT_FALSE(classic.Encoding->isEnabled());
    EXPECT_EQ(classic.Options().encoding, TextEncoding::Utf8);

    // A colour ticked by hand makes the ticked colours the palette.
    classic.Colours->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(classic.Palette->currentIndex(), 2);
    EXPECT_EQ(classic.Options().colours.size(), 15u);
}

TEST(PictureDialog, EveryChoiceHasItsOwnMnemonic) {
    PictureDialog dialog(Photo(), QStringLiteral("photo.png"),
                         ChannelOf(PreviewRules::Modern, 400));
    QStringList keys;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const qsizetype at = label->text().indexOf(QLatin1Char('&'));
        // An ampersand in a label works as a mnemonic only when the label has a buddy to pass the
        // focus to.
        if (at >= 0 && label->buddy() != nullptr)
            keys << label->text().mid(at + 1, 1).toLower();
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const qsizetype at = button->text().indexOf(QLatin1Char('&'));
        if (at >= 0)
            keys << button->text().mid(at + 1, 1).toLower();
    }
    // The fixed count catches a choice that loses its mnemonic or a new one not counted here. The
    // set drops repeats, so equal sizes mean that all keys differ.
    EXPECT_EQ(keys.size(), 10) << keys.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
        << keys.join(' ').toStdString();
}

TEST(PictureDialog, ArtThatCannotBeMadeSaysWhyAndCannotBeImported) {
    PictureDialog dialog(Photo(), QStringLiteral("photo.png"), ChannelOf(PreviewRules::Modern, 3));
    Settled(dialog);
    // The opening preview has been waited for already, so the next wait is for the one this change
    // asks for. Fitting is what makes the room of 3 a limit that cannot be met.
    dialog.Fit->setChecked(true);
    Settled(dialog);
    EXPECT_FALSE(dialog.Import->isEnabled());
    EXPECT_TRUE(dialog.Meter->text().contains(QStringLiteral("not even one column")));
}
