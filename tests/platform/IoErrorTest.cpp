#include "platform/IoError.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(IoError, ErrnoMapsOntoTheProgramCodesAndTexts) {
    const struct {
        int err;
        const char* text;
    } cases[] = {{ENOENT, "File not found"},
                 {ENOTDIR, "Invalid filename"},
                 {EMFILE, "Too many open files"},
                 {EACCES, "File access denied"},
                 {EISDIR, "File access denied"},
                 {ENOSPC, "Disk full"},
                 {EFBIG, "Disk full"},
                 {EIO, "I/O error 1117"}};
    for (const auto& c : cases)
        EXPECT_EQ(io::EInOutError(io::CodeFromErrno(c.err)).what(), std::string(c.text)) << c.err;
    EXPECT_EQ(io::MessageForCode(100), "Read beyond end of file");
    EXPECT_EQ(io::MessageForCode(106), "Invalid numeric input");
}

// The words after "Cannot create file NAME:", also for the causes root never meets, such as a
// folder it may not write.
TEST(IoError, CreateFailuresSayWhy) {
    const struct {
        int err;
        const char* reason;
    } cases[] = {
        {ENOENT, "no such folder"},       {ENOTDIR, "a part of the path is a file, not a folder"},
        {EACCES, "no permission"},        {EPERM, "no permission"},
        {EROFS, "the disk is read-only"}, {EISDIR, "a folder has that name"},
        {ENOSPC, "the disk is full"}};
    for (const auto& c : cases)
        EXPECT_EQ(io::CreateFailureReason(c.err), c.reason) << c.err;
    try {
        io::ThrowFromErrno(EROFS);
    } catch (const io::EInOutError& error) {
        EXPECT_EQ(error.code(), io::AccessDenied);
        EXPECT_EQ(error.systemError(), EROFS) << "the cause stays known for the reason";
    }
}
