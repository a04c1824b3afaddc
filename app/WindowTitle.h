#pragma once

#include <QString>

// The main window's title: the program's own while no file is open and nothing is typed, the
// file's name once there is one, "*" in front while changes are unsaved, and how many lines of
// the document its file does not hold.
QString WindowTitle(const QString& fileName, bool modified, int linesNotWritten = 0);
