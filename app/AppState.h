#pragma once

#include "model/PopupArrays.h"

#include <string>

// The state that several commands share, one instance for the run.
struct AppState {
    PopupArrays arrays;
    // "open" or "save": which command the file-type chooser answers.
    std::string FileDialogMode;
    // Set only while Drag show runs.
    bool MonochromePreview = false;
};
