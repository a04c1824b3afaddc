#include "platform/IoError.h"

#include <cerrno>

namespace io {

int codeFromErrno(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return 101;
    case EIO:
        // errno's own 5 would read as access denied; the device-error code says what happened.
        return 1117;
    default:
        return err;
    }
}

std::string messageForCode(int code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code)
    : std::runtime_error(messageForCode(code))
    , code_(code) {}

void throwFromErrno(int err) {
    throw EInOutError(codeFromErrno(err));
}

} // namespace io
