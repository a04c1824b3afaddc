/*
 * Checks the path from an errno value to the words a user reads. The errno becomes a program code
 * with a fixed text, a failed create adds its reason, and WriteNamingFailures joins these with the
 * file's name.
 */
#include "platform/IoError.h"

#include "model/WorkProgress.h"
#include "platform/AtomicFile.h"
#include "platform/SaveFailure.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(IoError, ErrnoMapsOntoTheProgramCodesAndTexts) {
    // Several causes may share one code: EACCES and EISDIR both read as access denied, ENOSPC and
    // EFBIG both as a full disk.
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
    // The code alone cannot tell a read-only disk from a missing permission, since both are
    // AccessDenied. The errno therefore travels with the exception, and CreateFailureReason can
    // still tell them apart.
    try {
        io::ThrowFromErrno(EROFS);
    } catch (const io::EInOutError& error) {
        EXPECT_EQ(error.code(), io::AccessDenied);
        EXPECT_EQ(error.systemError(), EROFS) << "the cause stays known for the reason";
    }
}

// A save's failure names the file after the error's own words; what is not a failure of the file
// passes untouched.
TEST(SaveFailure, NamesTheFileAfterTheErrorsOwnWords) {
    const auto message = [](const std::function<void()>& write) {
        try {
            WriteNamingFailures("/x/y.mcl", write);
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        // This text equals none of the expected messages, so a write that raises nothing fails the
        // comparison.
        return std::string("<nothing raised>");
    };
    // A create error gets the file and the reason, another I/O error only the file. A plain
    // runtime_error keeps its text, as /x/y.col shows: the path passed in is /x/y.mcl.
    EXPECT_EQ(message([] { throw ECreateError(io::CodeFromErrno(EISDIR), EISDIR); }),
              "File access denied: cannot create file /x/y.mcl: a folder has that name");
    EXPECT_EQ(message([] { io::ThrowFromErrno(ENOSPC); }),
              "Disk full: /x/y.mcl could not be written");
    EXPECT_EQ(
        message([] { throw std::runtime_error("Cannot create file /x/y.col: no such folder"); }),
        "Cannot create file /x/y.col: no such folder");
    // A stop must keep its type, so that callers can tell it from a failed save.
    EXPECT_THROW(WriteNamingFailures("/x/y.mcl", [] { throw WorkStopped{}; }), WorkStopped);
}
