#include "fuzz/FuzzApp.h"

#include <QApplication>

void EnsureFuzzApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept for the whole process: destroying it at exit races with the font caches.
        new QApplication(argc, argv);
    }
}
