/*
 * Shows progress for work that takes longer than a moment and lets the user stop it. Step does the
 * timing, the dialog and the check for a stop. Run puts the work on a second thread and calls Step
 * from the calling thread until the work ends, passing a stop on through the shared WorkProgress.
 */
#include "app/LongWork.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Work that ends before this shows no dialog; once shown, the dialog moves this often.
constexpr qint64 QuietMs = 500;
constexpr qint64 RefreshMs = 50;
// The bar counts in thousandths, so totals larger than an int still fit.
constexpr int Scale = 1000;

} // namespace

LongWork::LongWork(QWidget* window, QString label)
    : window_(window)
    , label_(std::move(label)) {
    started_.start();
}

LongWork::~LongWork() = default;

bool LongWork::Step(long long done, long long total) {
    // A stop is final. The dialog exists by now, since stopped_ is set only after it was made, so
    // ShowStopping can use it unchecked.
    if (stopped_) {
        ShowStopping();
        return false;
    }
    if (dialog_ == nullptr) {
        if (started_.elapsed() < QuietMs)
            return true;
        dialog_ =
            std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, Scale, window_);
        // Every window waits, the character map and the file-type chooser included: the work may
        // be reading the document they edit.
        dialog_->setWindowModality(Qt::ApplicationModal);
        // Reaching the maximum must not hide or reset the dialog: a hidden dialog is taken below
        // for a stop by the user.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    } else if (sinceShown_.elapsed() < RefreshMs) {
        return true;
    }
    sinceShown_.start();
    // 250 of 2000 gives 125. A count beyond the total is held at 1000, and an unknown total of 0
    // shows an empty bar.
    const long long part = total > 0 ? std::clamp(done * Scale / total, 0LL, 1LL * Scale) : 0;
    dialog_->setValue(static_cast<int>(part));
    QCoreApplication::processEvents();
    // Cancel, Escape and the close box each leave the dialog cancelled or hidden.
    stopped_ = dialog_->wasCanceled() || !dialog_->isVisible();
    return !stopped_;
}

void LongWork::ShowStopping() {
    const QString stopping = QStringLiteral("Stopping...");
    // The label also tells whether the change was already made, so the button is removed once.
    if (dialog_->labelText() != stopping) {
        dialog_->setLabelText(stopping);
        dialog_->setCancelButton(nullptr);
    }
    if (!dialog_->isVisible())
        dialog_->show();
    QCoreApplication::processEvents();
}

bool LongWork::Run(const std::function<void(WorkProgress&)>& work) {
    WorkProgress progress;
    std::exception_ptr error;
    bool finished = false;
    bool stopped = false;
    std::mutex mutex;
    std::condition_variable ended;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (const WorkStopped&) {
            stopped = true;
        } catch (...) {
            error = std::current_exception();
        }
        // Setting the flag under the mutex keeps the waiting thread from missing it between its
        // check and its sleep.
        const std::lock_guard lock(mutex);
        finished = true;
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished; })) {
        // The lock is released during Step, so the worker can finish while events are handled.
        lock.unlock();
        if (!Step(progress.Done(), progress.Total()))
            progress.Stop();
        lock.lock();
    }
    lock.unlock();
    // The worker uses locals of this function by reference, so it must end before they go. After
    // the join, error and stopped can be read without the lock.
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return !stopped;
}
