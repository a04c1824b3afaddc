#pragma once

#include "files/FileDialogMode.h"
#include "model/LineBreaks.h"
#include "model/PopupArrays.h"
#include "settings/Identity.h"

#include <string>

// The state that several commands share, one instance for the run.
struct AppState {
    PopupArrays arrays;
    Identity identity;
    // Where the identity settings are kept.
    std::string settingsPath;
    // The line breaks a raw save writes: those of the raw file the editor holds.
    LineBreaks lineBreaks;
    // Which command the file-type chooser answers. The type is qualified because the member
    // takes its name.
    ::FileDialogMode FileDialogMode = ::FileDialogMode::None;
    // Set only while Drag show runs.
    bool MonochromePreview = false;

    static AppState WithSettingsAt(std::string path) {
        AppState state;
        state.settingsPath = std::move(path);
        return state;
    }
};
