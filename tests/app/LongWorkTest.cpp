// Long work shows its progress after a moment, and each way of closing the dialog stops it.
#include "app/LongWork.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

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

// Work on a thread of its own: short work shows nothing, a stop reaches the work at its next
// step, and its errors come back to the window's thread.
TEST(LongWork, WorkOnItsOwnThreadStopsAtItsNextStepAndRaisesItsErrors) {
    QWidget window;
    window.show();
    {
        LongWork work(&window, QStringLiteral("Saving..."));
        EXPECT_TRUE(work.Run([](WorkProgress& progress) { progress.Step(1, 2); }));
        EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
    }
    {
        LongWork work(&window, QStringLiteral("Saving..."));
        EXPECT_THROW(work.Run([](WorkProgress&) { throw std::runtime_error("Disk full"); }),
                     std::runtime_error);
    }
    LongWork work(&window, QStringLiteral("Saving..."));
    // The dialog is answered while the window's thread waits for the work.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* dialog = window.findChild<QProgressDialog*>(); dialog && dialog->isVisible())
            dialog->findChild<QPushButton*>()->click();
    });
    cancel.start(20);
    std::thread::id worker;
    EXPECT_FALSE(work.Run([&](WorkProgress& progress) {
        worker = std::this_thread::get_id();
        for (long long step = 0;; ++step) {
            progress.Step(step % 100, 100);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }));
    EXPECT_NE(worker, std::this_thread::get_id());
}

// Work that was stopped may go on for a while before its next step; until it ends, the dialog
// stays up over every window, so nothing edits what the work may still be reading.
TEST(LongWork, AStoppedWorkKeepsEveryWindowWaitingUntilItEnds) {
    QWidget window;
    window.show();
    LongWork work(&window, QStringLiteral("Exporting the preview..."));
    std::atomic<bool> cancelled{false};
    bool stoppingShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = window.findChild<QProgressDialog*>();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        if (!cancelled) {
            dialog->findChild<QPushButton*>()->click();
            cancelled = true;
        } else if (dialog->labelText() == "Stopping...") {
            stoppingShown = true;
        }
    });
    watch.start(20);
    EXPECT_FALSE(work.Run([&](WorkProgress& progress) {
        for (long long step = 0; !cancelled; ++step) {
            progress.Step(step % 100, 100);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A part with no steps, as compressing a picture is.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        progress.Step(100, 100);
    }));
    EXPECT_TRUE(stoppingShown);
}
