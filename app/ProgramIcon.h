#pragma once

#include <QIcon>

// The program's icon: a colour-coded "T" on the four main popup colours.
QIcon TintrowIcon();
