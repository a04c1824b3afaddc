#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// As many links as the kernel follows in one path.
constexpr int MaxLinks = 40;
constexpr std::string_view TemporarySuffix = ".XXXXXX";

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            io::throwFromErrno(errno);
    }

private:
    int fd_;
};

// The file a chain of symbolic links ends at, whether it exists or not.
std::string FollowLinks(std::string path) {
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            throw ECreateError(io::codeFromErrno(errno));
        target.resize(static_cast<std::size_t>(n));
        if (!target.starts_with('/'))
            target.insert(0, path.substr(0, path.rfind('/') + 1));
        path = std::move(target);
    }
    throw ECreateError(io::codeFromErrno(ELOOP));
}

// The existing file, opened for writing as proof that the user may write it; none when there is
// no such file yet. Opened without waiting, so that a pipe without a reader cannot hang the save.
Descriptor OpenExisting(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return Descriptor();
        throw ECreateError(io::codeFromErrno(errno));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return Descriptor(fd);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            io::throwFromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void WriteInPlace(Descriptor& file, bool truncate, std::string_view bytes) {
    if (truncate && ::ftruncate(file.get(), 0) != 0)
        io::throwFromErrno(errno);
    WriteAll(file.get(), bytes);
    if (truncate && ::fsync(file.get()) != 0)
        io::throwFromErrno(errno);
    file.Close();
}

// The folder's permissions, not the file's, stand in the way.
bool FolderRefused(int err) {
    return err == EACCES || err == EPERM;
}

// Beside the target, under a name that fits even when the target's name has the longest length
// a folder allows. Removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
        : name_(TemplateFor(target))
        , fd_(::mkstemp(name_.data()))
        , error_(fd_.valid() ? 0 : errno) {}
    ~TemporaryFile() {
        if (error_ == 0 && !committed_)
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0, or the errno that kept the file from being created.
    int error() const { return error_; }
    Descriptor& fd() { return fd_; }
    const std::string& name() const { return name_; }
    void Committed() { committed_ = true; }

private:
    static std::string TemplateFor(const std::string& target) {
        const std::size_t nameStart = target.rfind('/') + 1;
        const std::size_t kept =
            std::min(target.size() - nameStart, std::size_t{NAME_MAX} - TemporarySuffix.size());
        return target.substr(0, nameStart + kept) + std::string(TemporarySuffix);
    }

    std::string name_;
    Descriptor fd_;
    int error_ = 0;
    bool committed_ = false;
};

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    Descriptor existing = OpenExisting(target);
    struct stat info {};
    if (existing.valid() && ::fstat(existing.get(), &info) != 0)
        throw ECreateError(io::codeFromErrno(errno));
    if (existing.valid() && !S_ISREG(info.st_mode)) {
        // A device or pipe receives the bytes; replacing it by a plain file would destroy it.
        WriteInPlace(existing, false, bytes);
        return;
    }

    TemporaryFile temporary(target);
    if (temporary.error() != 0) {
        if (existing.valid() && FolderRefused(temporary.error())) {
            WriteInPlace(existing, true, bytes);
            return;
        }
        throw ECreateError(io::codeFromErrno(temporary.error()));
    }
    WriteAll(temporary.fd().get(), bytes);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    const mode_t mode = existing.valid() ? info.st_mode & 07777 : NewFileMode();
    if (::fchmod(temporary.fd().get(), mode) != 0 || ::fsync(temporary.fd().get()) != 0)
        io::throwFromErrno(errno);
    temporary.fd().Close();
    if (::rename(temporary.name().c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (existing.valid() && FolderRefused(err)) {
            WriteInPlace(existing, true, bytes);
            return;
        }
        throw ECreateError(io::codeFromErrno(err));
    }
    temporary.Committed();
}
