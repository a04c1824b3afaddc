#include "console/ColorConsole.h"

TColorConsole::TColorConsole(QWidget* parent)
    : QAbstractScrollArea(parent) {}
