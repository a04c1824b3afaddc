/*
 * Translates errno values into the program's error codes, and codes into message texts.
 * ThrowFromErrno joins the two: the exception carries the code and its text, and also the original
 * errno. That errno is what CreateFailureReason later needs to give a precise cause.
 */
#include "platform/IoError.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace io {
namespace {

struct CodeText {
    int code;
    std::string_view text;
};

// Codes that are absent here fall back to their number in MessageForCode, so DeviceError reads
// "I/O error 1117".
constexpr std::array<CodeText, 7> Texts = {{
    {FileNotFound, "File not found"},
    {InvalidFilename, "Invalid filename"},
    {TooManyOpenFiles, "Too many open files"},
    {AccessDenied, "File access denied"},
    {ReadBeyondEnd, "Read beyond end of file"},
    {DiskFull, "Disk full"},
    {InvalidNumericInput, "Invalid numeric input"},
}};

} // namespace

int CodeFromErrno(int err) {
    switch (err) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return InvalidFilename;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return AccessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return DiskFull;
    case EIO:
        // errno's own 5 would read as access denied; the device-error code says what happened.
        return DeviceError;
    // Unmapped values pass through unchanged, 0 included.
    default:
        return err;
    }
}

std::string MessageForCode(int code) {
    for (const CodeText& entry : Texts) {
        if (entry.code == code)
            return std::string(entry.text);
    }
    return "I/O error " + std::to_string(code);
}

// Takes the errno and not the code, because the mapping to codes loses detail: EACCES, EISDIR and
// EROFS all become AccessDenied, yet each has its own reason here.
std::string CreateFailureReason(int err) {
    switch (err) {
    case 0:
        return {};
    case ENOENT:
        return "no such folder";
    case ENOTDIR:
        return "a part of the path is a file, not a folder";
    case EACCES:
    case EPERM:
        return "no permission";
    case EROFS:
        return "the disk is read-only";
    case EISDIR:
        return "a folder has that name";
    case ENAMETOOLONG:
        return "the name is too long";
    case ELOOP:
        return "too many symbolic links";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EMFILE:
    case ENFILE:
        return "too many open files";
    default:
        return std::strerror(err);
    }
}

// The text is fixed from the code at construction; the errno does not alter it.
EInOutError::EInOutError(int code, int systemError)
    : std::runtime_error(MessageForCode(code))
    , code_(code)
    , systemError_(systemError) {}

void ThrowFromErrno(int err) {
    throw EInOutError(CodeFromErrno(err), err);
}

} // namespace io
