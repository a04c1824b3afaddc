/*
 * Checks that the chooser turns its checked radio button into a popup format, both through the OK
 * callback and when asked directly, and that hiding the pIRCh option changes an answer that rested
 * on it.
 */
#include "files/FileTypeChooser.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <optional>

TEST(FileTypeChooser, OkAnswersWithTheCheckedFormat) {
    Tfiltype chooser;
    std::optional<PopupFileType> answer;
    chooser.OnOk = [&](PopupFileType type) { answer = type; };
    const struct {
        QRadioButton* option;
        PopupFileType type;
    } cases[] = {{chooser.ficol, PopupFileType::Raw},
                 {chooser.fitxt, PopupFileType::Raw},
                 {chooser.fimcl, PopupFileType::Mcl},
                 {chooser.fimcp, PopupFileType::Mcp},
                 {chooser.fipcl, PopupFileType::Pcl}};
    for (const auto& c : cases) {
        c.option->setChecked(true);
        // Clearing the answer matters because the first two options both give Raw: a click that
        // reported nothing would otherwise pass on the earlier value.
        answer.reset();
        chooser.fiOK->click();
        EXPECT_EQ(answer, c.type) << c.option->objectName().toStdString();
    }
}

TEST(FileTypeChooser, WithoutThePirchOptionTheAnswerIsNeverPcl) {
    Tfiltype chooser;
    chooser.fipcl->setChecked(true);
    chooser.OfferPirch(false);
    // isHidden reports an explicit hide, so it works although the chooser itself is never shown
    // here.
    EXPECT_TRUE(chooser.fipcl->isHidden());
    EXPECT_EQ(chooser.Chosen(), PopupFileType::Raw);
    chooser.fimcp->setChecked(true);
    chooser.OfferPirch(true);
    EXPECT_FALSE(chooser.fipcl->isHidden());
    EXPECT_EQ(chooser.Chosen(), PopupFileType::Mcp) << "the checked format stays between uses";
}
