#pragma once

#include "platform/IoError.h"

#include <string>
#include <string_view>

// Replaces a file only once its new bytes are completely written: they go to a temporary file
// beside it, which is renamed over the target at the end. On failure the target is untouched,
// no partial file remains, and io::EInOutError carries the error's code.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The file could not be created at all, as opposed to failing while it was written.
class ECreateError : public io::EInOutError {
public:
    using io::EInOutError::EInOutError;
};

// The whole file, or io::EInOutError.
std::string ReadWholeFile(const std::string& path);
