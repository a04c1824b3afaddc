#pragma once

#include "model/WorkProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// Work done in steps, on the window's own thread or on one of its own. Past half a second, a
// progress dialog over the window shows how far it is, keeps the window painted, and stops the work
// by its Cancel button, Escape or its close box; shorter work shows nothing.
class LongWork {
public:
    LongWork(QWidget* window, QString label);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Called after each step, however small; false once the user asked to stop.
    bool Step(long long done, long long total);

    // Runs the work on a thread of its own while this one keeps the window painted and the
    // dialog answering, as Step does; the work hears a stop at its next step. Returns false when
    // the user stopped it; the work's errors are raised here. No window takes input while the
    // work runs, so the work may read what the windows show.
    bool Run(const std::function<void(WorkProgress&)>& work);

private:
    // Work that was stopped may take a while to reach its next step (a picture being compressed
    // has none): until then the dialog stays, saying so, and keeps the windows painted and
    // without input.
    void ShowStopping();

    QWidget* window_;
    QString label_;
    QElapsedTimer started_;
    QElapsedTimer sinceShown_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool stopped_ = false;
};
