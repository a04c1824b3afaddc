#pragma once

#include <QString>

// The main window's title: the program's own while no file is open and nothing is typed, the
// file's name once there is one, and "*" in front while changes are unsaved.
QString WindowTitle(const QString& fileName, bool modified);
