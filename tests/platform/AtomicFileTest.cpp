#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "tests/support/AsNobody.h"
#include "tests/support/Raised.h"
#include "tests/support/TestText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct AtomicFileTest : ::testing::Test {
    std::string In(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    std::string Contents(const std::string& name) const { return FileContents(In(name)); }
    void Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        std::ofstream(In(name), std::ios::binary) << bytes;
        ::chmod(In(name).c_str(), mode);
    }
    void Folder(const std::string& name, mode_t mode) const {
        ::mkdir(In(name).c_str(), 0);
        ::chmod(In(name).c_str(), mode);
    }
    bool IsLink(const std::string& name) const {
        struct stat info {};
        return ::lstat(In(name).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    ino_t Inode(const std::string& name) const {
        struct stat info {};
        ::lstat(In(name).c_str(), &info);
        return info.st_ino;
    }
    QStringList Entries(const std::string& folder) const {
        return QDir(QString::fromStdString(In(folder)))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The write as nobody: 0, or the error's code.
    int WriteAsNobody(const std::string& name, const std::string& bytes) const {
        return AsNobody([&] {
            try {
                WriteFileAtomically(In(name), bytes);
                return 0;
            } catch (const ECreateError& error) {
                return 200 + error.code();
            } catch (const io::EInOutError& error) {
                return error.code();
            }
        });
    }

    // Nobody must reach the folders inside.
    AtomicFileTest() { ::chmod(dir.path().toLocal8Bit().constData(), 0755); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    Put("target.col", "old");
    Folder("links", 0755);
    ASSERT_EQ(::symlink("../target.col", In("links/relative.col").c_str()), 0);
    ASSERT_EQ(::symlink(In("links/relative.col").c_str(), In("chain.col").c_str()), 0);
    WriteFileAtomically(In("chain.col"), "new");
    EXPECT_TRUE(IsLink("chain.col"));
    EXPECT_TRUE(IsLink("links/relative.col"));
    EXPECT_EQ(Contents("target.col"), "new");

    ASSERT_EQ(::symlink("made-by-save.col", In("dangling.col").c_str()), 0);
    WriteFileAtomically(In("dangling.col"), "created");
    EXPECT_TRUE(IsLink("dangling.col"));
    EXPECT_EQ(Contents("made-by-save.col"), "created");

    ASSERT_EQ(::symlink("loop.col", In("loop.col").c_str()), 0);
    EXPECT_THROW(WriteFileAtomically(In("loop.col"), "x"), ECreateError);
}

TEST_F(AtomicFileTest, AFileTheUserMayNotWriteIsLeftAlone) {
    Folder("open", 0777);
    Put("open/read-only.col", "keep", 0444);
    const ino_t before = Inode("open/read-only.col");
    EXPECT_EQ(WriteAsNobody("open/read-only.col", "new"), 200 + io::AccessDenied)
        << "access denied, not created";
    EXPECT_EQ(Contents("open/read-only.col"), "keep");
    EXPECT_EQ(Inode("open/read-only.col"), before);
    EXPECT_EQ(Entries("open"), QStringList({"read-only.col"}));

    Folder("closed", 0755);
    EXPECT_EQ(WriteAsNobody("closed/new.col", "new"), 200 + io::AccessDenied);
    EXPECT_TRUE(Entries("closed").isEmpty());
}

TEST_F(AtomicFileTest, AWritableFileInAFolderThatRefusesIsWrittenInPlace) {
    Folder("closed", 0755);
    Put("closed/shared.col", "old contents", 0666);
    EXPECT_EQ(WriteAsNobody("closed/shared.col", "new"), 0);
    EXPECT_EQ(Contents("closed/shared.col"), "new");

    // In a sticky folder the temporary file is allowed, but not the rename over root's file.
    Folder("sticky", 01777);
    Put("sticky/shared.col", "old contents", 0666);
    const ino_t before = Inode("sticky/shared.col");
    EXPECT_EQ(WriteAsNobody("sticky/shared.col", "new"), 0);
    EXPECT_EQ(Contents("sticky/shared.col"), "new");
    EXPECT_EQ(Inode("sticky/shared.col"), before);
    EXPECT_EQ(Entries("sticky"), QStringList({"shared.col"})) << "no temporary file remains";

    // Written in place, a failure cannot keep the old bytes, but it is reported.
    Put("closed/big.col", "old", 0666);
    const int result = AsNobody([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        return IoErrorCode(
            [&] { WriteFileAtomically(In("closed/big.col"), std::string(10000, 'x')); });
    });
    EXPECT_EQ(result, io::DiskFull);
}

TEST_F(AtomicFileTest, NamesOfTheLongestLengthSave) {
    const std::string name = std::string(251, 'n') + ".col";
    ASSERT_EQ(name.size(), 255u);
    WriteFileAtomically(In(name), "first");
    WriteFileAtomically(In(name), "second");
    EXPECT_EQ(Contents(name), "second");
    EXPECT_EQ(Entries(""), QStringList({QString::fromStdString(name)}));
}

TEST_F(AtomicFileTest, APipeIsWrittenNotReplaced) {
    ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0666), 0);
    EXPECT_THROW(WriteFileAtomically(In("pipe"), "nobody reads"), ECreateError)
        << "fails at once instead of waiting for a reader";
    const int reader = ::open(In("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteFileAtomically(In("pipe"), "through");
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(reader);
    struct stat info {};
    ::lstat(In("pipe").c_str(), &info);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A batch names no file before Commit, and Commit names exactly the files that did not reach
// their names; nothing of theirs, and no temporary file, stays behind.
TEST_F(AtomicFileTest, ABatchNamesItsFilesAtCommitAndReportsExactlyThoseThatFailed) {
    Folder("out", 0755);
    Put("out/b.html", "old b");
    {
        AtomicBatch batch;
        for (const char* name : {"a.html", "b.html", "c.html", "d.html"})
            EXPECT_TRUE(batch.Add(In(std::string("out/") + name), std::string("new ") + name));
        EXPECT_EQ(batch.Count(), 4u);
        EXPECT_EQ(Contents("out/b.html"), "old b") << "replaced only at Commit";
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(In("out/a.html"))));
        // A folder where c's target was: its rename fails, the others' do not.
        ::mkdir(In("out/c.html").c_str(), 0755);
        const std::vector<AtomicBatch::Failure> failures = batch.Commit();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].path, In("out/c.html"));
        EXPECT_EQ(batch.Count(), 0u);
        EXPECT_EQ(Contents("out/a.html"), "new a.html");
        EXPECT_EQ(Contents("out/b.html"), "new b.html");
        EXPECT_EQ(Contents("out/d.html"), "new d.html");
        EXPECT_EQ(Entries("out"), QStringList({"a.html", "b.html", "c.html", "d.html"}));

        // What is never committed leaves nothing behind.
        EXPECT_TRUE(batch.Add(In("out/e.html"), "e"));
    }
    EXPECT_EQ(Entries("out"), QStringList({"a.html", "b.html", "c.html", "d.html"}));
}

// A save that was stopped while its file was written, or while it was flushed to the disk,
// leaves the old file and nothing beside it.
TEST_F(AtomicFileTest, AStopBeforeTheRenameLeavesTheOldFileAlone) {
    const std::string bytes(3 << 20, 'x');
    const struct {
        const char* name;
        std::function<void(const std::string& path, WorkProgress& progress)> write;
    } cases[] = {
        {"while written",
         [&](const std::string& path, WorkProgress& progress) {
             progress.Stop();
             WriteFileAtomically(path, bytes, &progress);
         }},
        {"while flushed",
         [&](const std::string& path, WorkProgress& progress) {
             AtomicBatch batch;
             batch.Add(path, bytes, &progress);
             progress.Stop();
             batch.Commit(&progress);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("saved", "old");
        WorkProgress progress;
        EXPECT_THROW(c.write(In("saved"), progress), WorkStopped);
        EXPECT_EQ(Contents("saved"), "old");
        EXPECT_EQ(Entries(""), QStringList({"saved"}));
    }
}

TEST(FileRead, AReadErrorIsNotTheEndOfTheFile) {
    // Reading a process's memory from address 0 fails after the open succeeded.
    EXPECT_THROW(ReadWholeFile("/proc/self/mem"), io::EInOutError);
    try {
        ReadFileInChunks("/proc/self/mem", 16, [](std::string_view) { return true; });
        ADD_FAILURE() << "no error";
    } catch (const EOpenError&) {
        ADD_FAILURE() << "the open succeeded";
    } catch (const io::EInOutError& error) {
        EXPECT_EQ(error.code(), io::DeviceError);
    }
    EXPECT_THROW(ReadWholeFile("/"), EOpenError) << "a folder is not a file";
    EXPECT_THROW(ReadWholeFile("/dev/zero"), EOpenError) << "a device never ends";
    EXPECT_THROW(ReadWholeFile("/no/such/file"), EOpenError);
}

// Opening a pipe waits for no writer, and a file past the limit is refused before it is read.
TEST_F(AtomicFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
    ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0600), 0);
    EXPECT_THROW(ReadWholeFile(In("pipe")), EOpenError);
    EXPECT_THROW(ReadFileInChunks(In("pipe"), 16, [](std::string_view) { return true; }),
                 EOpenError);
    Put("huge", "");
    ASSERT_EQ(::truncate(In("huge").c_str(), static_cast<off_t>(LargestFileRead + 1)), 0);
    EXPECT_THROW(ReadWholeFile(In("huge")), EOpenError);
}

// A file that grows past the limit while it is read stops the read there as a failed read: it is
// neither taken whole nor cut short as if it had ended, and no byte past the limit is handed on.
// It grows by a hole, so that nothing is written to the disk.
TEST_F(AtomicFileTest, AFileThatGrowsPastTheLimitWhileItIsReadFails) {
    constexpr std::size_t Chunk = std::size_t{1} << 20;
    Put("growing", std::string(Chunk, 'x'));
    std::uint64_t taken = 0;
    try {
        ReadFileInChunks(In("growing"), Chunk, [&](std::string_view chunk) {
            if (taken == 0) {
                EXPECT_EQ(
                    ::truncate(In("growing").c_str(), static_cast<off_t>(LargestFileRead + 1)), 0);
            }
            taken += chunk.size();
            return true;
        });
        ADD_FAILURE() << "the read ended as if the file had";
    } catch (const EOpenError&) {
        ADD_FAILURE() << "refused at the open, before it grew";
    } catch (const io::EInOutError&) {
        EXPECT_GT(taken, std::uint64_t{Chunk});
        EXPECT_LE(taken, LargestFileRead);
    }
}
