#pragma once

#include <stdexcept>
#include <string>

// Input/output failures carry the program's error codes (2 file not found, 3 invalid filename,
// 4 too many open files, 5 access denied, 100 read beyond end, 101 disk full, 106 invalid
// numeric input); every other operating-system error keeps its own number.
namespace io {

int codeFromErrno(int err);
std::string messageForCode(int code);

class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    int code() const { return code_; }

private:
    int code_;
};

// Throws the error that errno describes.
[[noreturn]] void throwFromErrno(int err);

} // namespace io
