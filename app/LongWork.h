#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// Work done in steps on the window's own thread. Past half a second, a progress dialog over the
// window shows how far it is, keeps the window painted, and stops the work by its Cancel button,
// Escape or its close box; shorter work shows nothing.
class LongWork {
public:
    LongWork(QWidget* window, QString label);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Called after each step, however small; false once the user asked to stop.
    bool Step(long long done, long long total);

private:
    QWidget* window_;
    QString label_;
    QElapsedTimer started_;
    QElapsedTimer sinceShown_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool stopped_ = false;
};
