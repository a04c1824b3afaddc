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
