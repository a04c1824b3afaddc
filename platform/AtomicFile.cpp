#include "platform/AtomicFile.h"

#include "platform/IoError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes and removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
        : name_(target + ".XXXXXX") {
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0)
            throw ECreateError(io::codeFromErrno(errno));
    }
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    void Close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            io::throwFromErrno(errno);
    }
    void Committed() { committed_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool committed_ = false;
};

// A new file gets the usual permissions; a replaced one keeps its own.
mode_t ModeFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    TemporaryFile temporary(path);
    while (!bytes.empty()) {
        const ssize_t written = ::write(temporary.fd(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            io::throwFromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fchmod(temporary.fd(), ModeFor(path)) != 0 || ::fsync(temporary.fd()) != 0)
        io::throwFromErrno(errno);
    temporary.Close();
    if (::rename(temporary.name().c_str(), path.c_str()) != 0)
        throw ECreateError(io::codeFromErrno(errno));
    temporary.Committed();
}

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        io::throwFromErrno(errno);
    // Read straight into a buffer of the file's size; it grows only if the file does meanwhile.
    struct stat info {};
    std::string bytes;
    bytes.resize(::fstat(fd, &info) == 0 && info.st_size > 0
                     ? static_cast<std::size_t>(info.st_size) + 1
                     : std::size_t{1} << 16);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            io::throwFromErrno(err);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}
