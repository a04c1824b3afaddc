#pragma once

#include "files/PopupFormats.h"
#include "model/DocumentKind.h"
#include "model/PopupDocument.h"

#include <string>

// A file read by the command line as Open reads it, except that a name Open would ask about is
// read raw.
struct OpenedFile {
    RawFileForm form;
    // Popup lines of a converted file past the 101 that fit.
    int popupLinesLeftOut = 0;
};
// Errors as ReadPopupFile's.
OpenedFile ReadLikeOpen(const std::string& path, PopupDocument& document, DocumentKind kind);
