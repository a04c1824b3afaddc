/*
 * Checks that WriteSettings writes to the file behind a symbolic link, and that a write the file's
 * mode forbids raises an error and leaves the old bytes in place.
 */
#include "platform/IoError.h"
#include "settings/SettingsFile.h"
#include "tests/support/AsNobody.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

TEST(WriteSettings, WritesThroughALinkAndLeavesAFileItMayNotWrite) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ::chmod(folder.c_str(), 0777);
    const std::string kept = folder + "/kept.set";
    std::ofstream(kept, std::ios::binary) << "old\r\n";
    const std::string link = folder + "/Tintrow.set";
    ASSERT_EQ(::symlink("kept.set", link.c_str()), 0);
    WriteSettings("n", "t", "#c", link);
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it; a write that put a new file
    // under the link's name would fail here.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Contents(kept), "n\r\nt\r\n#c\r\n");

    ::chmod(kept.c_str(), 0444);
    // Root ignores mode 0444, hence AsNobody. A write that goes through returns 0, so a missing
    // error fails the test too.
    const int result = AsNobody([&] {
        try {
            WriteSettings("x", "y", "#z", link);
            return 0;
        } catch (const io::EInOutError& error) {
            return error.code();
        }
    });
    EXPECT_EQ(result, 5) << "File access denied";
    EXPECT_EQ(Contents(kept), "n\r\nt\r\n#c\r\n");
}
