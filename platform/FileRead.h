#pragma once

#include "platform/IoError.h"

#include <functional>
#include <string>
#include <string_view>

// The file could not be opened for reading at all, as opposed to failing while it was read.
class EOpenError : public io::EInOutError {
public:
    using io::EInOutError::EInOutError;
};

// Hands the file to `take` in chunks of at most `chunkSize` bytes, in constant memory, until the
// file ends or `take` returns false. A folder cannot be opened; a failing read raises
// io::EInOutError, so that an error is never taken for the end of the file.
void ReadFileInChunks(const std::string& path, std::size_t chunkSize,
                      const std::function<bool(std::string_view)>& take);

// The whole file; EOpenError or io::EInOutError.
std::string ReadWholeFile(const std::string& path);
