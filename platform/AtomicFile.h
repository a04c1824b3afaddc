#pragma once

#include "platform/IoError.h"

#include <string>
#include <string_view>

// Writes a file the way a save should. A symbolic link is followed, and the file it leads to is
// written. A file the user may not write is left alone. Otherwise the new bytes go to a
// temporary file beside the target, renamed over it once complete, so that a failure leaves the
// old file untouched and no partial file behind. Where the folder refuses that temporary file
// or the rename but the file itself is writable, the file is written in place; a device or pipe
// is always written in place. Failures raise io::EInOutError with the error's code.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The file could not be created or opened for writing at all, as opposed to failing while it
// was written.
class ECreateError : public io::EInOutError {
public:
    using io::EInOutError::EInOutError;
};
