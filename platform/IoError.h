#pragma once

#include <stdexcept>
#include <string>

// Input/output failures carry the program's error codes; every other operating-system error
// keeps its own number.
namespace io {

inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
// Using a text file the wrong way.
inline constexpr int FileNotOpen = 103;
inline constexpr int NotOpenForInput = 104;
inline constexpr int NotOpenForOutput = 105;
inline constexpr int InvalidNumericInput = 106;
// The operating system's own number for a failing device, kept apart from errno's 5.
inline constexpr int DeviceError = 1117;

int CodeFromErrno(int err);
// The text every message shows for the code; a code without a text of its own is given by number.
std::string MessageForCode(int code);
// Why a file could not be created, in a few words that follow its name: "no such folder",
// "no permission", "the disk is read-only", ...; the system's own words for an errno without
// words of ours, and nothing for 0.
std::string CreateFailureReason(int err);

class EInOutError : public std::runtime_error {
public:
    // The operating system's errno behind the code, when there is one, is kept for the reason.
    explicit EInOutError(int code, int systemError = 0);
    int code() const { return code_; }
    // 0 when the program raised the error itself.
    int systemError() const { return systemError_; }

private:
    int code_;
    int systemError_;
};

// Throws the error that errno describes.
[[noreturn]] void ThrowFromErrno(int err);

} // namespace io
