/*
 * Drives the about box through its two ways of opening, its rotating credit line and its ways of
 * closing, over a plain widget that stands for the main window. Opening disables that widget and
 * starts the rotation, and closing has to undo both. Ticks are made by calling the timer's handler
 * directly, so the order of the names is tested without waiting for the clock.
 */
#include "app/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct AboutBoxTest : ::testing::Test {
    QString Shown() const { return box.Label4->text(); }
    // Ticks as the timer would, one after another.
    QStringList Ticks(int n) {
        QStringList shown;
        for (int i = 0; i < n; ++i) {
            box.Timer1Timer();
            shown << Shown();
        }
        return shown;
    }
    // Comes before the box, which takes a reference to it when it is constructed.
    QWidget main;
    TAboutBox box{main};
    const QStringList& names = TAboutBox::CreditNames;
};

} // namespace

TEST_F(AboutBoxTest, ButtonOpeningRotationAndWrapAround) {
    EXPECT_EQ(box.Timer1->interval(), 1500);
    EXPECT_TRUE(box.Timer1->isActive()) << "the timer runs from creation";
    box.Open(TAboutBox::OpenedBy::Button);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(Shown(), names[0]);
    // Opening shows a name without using up its turn, so the first tick shows names[0] again. The
    // eleventh tick reaches names[10] and the twelfth wraps.
    EXPECT_EQ(Ticks(12),
              QStringList({names[0], names[1], names[2], names[3], names[4], names[5], names[6],
                           names[7], names[8], names[9], names[10], names[0]}));
}

TEST_F(AboutBoxTest, MenuOpeningShowsTheSecondFirst) {
    box.Open(TAboutBox::OpenedBy::Menu);
    EXPECT_EQ(Shown(), names[1]);
    // The menu changes what is shown first, not where the rotation begins.
    EXPECT_EQ(Ticks(2), QStringList({names[0], names[1]}));
}

TEST_F(AboutBoxTest, CloseStopsAndReopeningRestarts) {
    box.Open(TAboutBox::OpenedBy::Button);
    // Five ticks end on names[4], so names[0] after reopening proves a restart.
    Ticks(5);
    box.OKButton->click();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(box.Timer1->isActive());
    EXPECT_FALSE(box.isVisible());
    box.Open(TAboutBox::OpenedBy::Button);
    EXPECT_TRUE(box.Timer1->isActive());
    EXPECT_EQ(Shown(), names[0]);
    EXPECT_EQ(Ticks(2), QStringList({names[0], names[1]}));

    box.close();
    EXPECT_TRUE(main.isEnabled()) << "the close box works as OK";
    EXPECT_FALSE(box.Timer1->isActive());
}

TEST_F(AboutBoxTest, EnterPressesOk) {
    box.Open(TAboutBox::OpenedBy::Button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(AboutBoxTest, EveryLineIsWholeWithRoomToTheFrame) {
    for (const QLabel* label : box.Panel1->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        if (!label->text().isEmpty()) {
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
        // QRect::right() is the last column inside the label, so a difference of 6 leaves five
        // free pixels.
        EXPECT_GE(box.Panel1->width() - label->geometry().right(), 6);
        EXPECT_GE(box.Panel1->height() - label->geometry().bottom(), 6);
    }
    EXPECT_GT(box.OKButton->y(), box.Panel1->geometry().bottom());
    EXPECT_LE(box.OKButton->geometry().bottom(), box.height() - 4);
}
