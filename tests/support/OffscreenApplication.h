#pragma once

#include <QApplication>

// Fonts and widgets need an application object; programs without a display of their own
// (fuzzers, benchmarks) make one on the offscreen platform.
inline void EnsureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "tintrow-offscreen";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept for the whole process: destroying it at exit races with the font caches.
        new QApplication(argc, argv);
    }
}
