// Long work shows its progress after a moment, and each way of closing the dialog stops it.
#include "app/LongWork.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

TEST(LongWork, TheDialogComesAfterAMomentAndEachWayOfClosingItStopsTheWork) {
    const struct {
        const char* name;
        std::function<void(QProgressDialog&)> close;
    } cases[] = {
        {"Cancel", [](QProgressDialog& d) { d.findChild<QPushButton*>()->click(); }},
        {"Escape", [](QProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QProgressDialog& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.show();
        LongWork work(&window, QStringLiteral("Working"));
        EXPECT_TRUE(work.Step(1, 100)) << c.name;
        EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr) << c.name;
        long long done = 1;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            work.Step(++done % 100, 100);
            const auto* dialog = window.findChild<QProgressDialog*>();
            return dialog != nullptr && dialog->isVisible();
        })) << c.name;
        auto& dialog = *window.findChild<QProgressDialog*>();
        EXPECT_EQ(dialog.labelText(), "Working");
        c.close(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !work.Step(50, 100); })) << c.name;
        EXPECT_FALSE(work.Step(60, 100)) << c.name;
    }
}
