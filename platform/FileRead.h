#pragma once

#include "platform/IoError.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The file could not be opened for reading at all, as opposed to failing while it was read.
class EOpenError : public io::EInOutError {
public:
    using io::EInOutError::EInOutError;
};

// Art files reach a few hundred megabytes; a file past this is refused before it fills memory.
inline constexpr std::uint64_t LargestFileRead = std::uint64_t{512} << 20;

// Only regular files are read: a pipe, a device or a socket may never end. Opening one never
// waits for a writer, and raises EOpenError, as does a regular file larger than LargestFileRead;
// one that grows past it while it is read raises io::EInOutError.
//
// Hands the file to `take` in chunks of at most `chunkSize` bytes, in constant memory, until the
// file ends or `take` returns false. A failing read raises
// io::EInOutError, so that an error is never taken for the end of the file.
void ReadFileInChunks(const std::string& path, std::size_t chunkSize,
                      const std::function<bool(std::string_view)>& take);

// The whole file; EOpenError or io::EInOutError.
std::string ReadWholeFile(const std::string& path);
