#pragma once

#include "model/KeyPress.h"

class QKeyEvent;

// The key press as the views' key tables read it; the keypad and group switch make no
// difference.
keys::KeyPress KeyPressOf(const QKeyEvent& event);
