/*
 * Reads regular files through one descriptor owner, either chunk by chunk or into a single string.
 * The constructor opens and checks the file, Read counts the bytes delivered, and the destructor
 * closes the descriptor. Both public functions treat a read of 0 bytes as the end, because
 * failures leave Read as exceptions.
 */
#include "platform/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReadDescriptor {
public:
    explicit ReadDescriptor(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ < 0)
            throw EOpenError(io::CodeFromErrno(errno));
        // The checks use the open descriptor rather than the path, so they describe the very file
        // that will be read.
        int refused = 0;
        if (::fstat(fd_, &info_) != 0)
            refused = errno;
        else if (S_ISDIR(info_.st_mode))
            refused = EISDIR;
        else if (!S_ISREG(info_.st_mode))
            refused = ENODEV;
        else if (static_cast<std::uint64_t>(info_.st_size) > LargestFileRead)
            refused = EFBIG;
        // A constructor that throws gets no destructor call, so the descriptor is closed by hand.
        // The reason was saved beforehand because close may change errno.
        if (refused != 0) {
            ::close(fd_);
            throw EOpenError(io::CodeFromErrno(refused));
        }
    }
    ~ReadDescriptor() { ::close(fd_); }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;

    // The bytes read into `into`, 0 at the end of the file.
    std::size_t Read(char* into, std::size_t size) {
        for (;;) {
            const ssize_t n = ::read(fd_, into, size);
            if (n >= 0) {
                total_ += static_cast<std::uint64_t>(n);
                // Counted on each read because the size taken at opening goes stale when the file
                // grows.
                if (total_ > LargestFileRead)
                    io::ThrowFromErrno(EFBIG);
                return static_cast<std::size_t>(n);
            }
            // A read interrupted by a signal is simply tried again.
            if (errno != EINTR)
                io::ThrowFromErrno(errno);
        }
    }
    std::size_t SizeHint() const {
        return info_.st_size > 0 ? static_cast<std::size_t>(info_.st_size) : 0;
    }

private:
    int fd_;
    struct stat info_ {};
    std::uint64_t total_ = 0;
};

} // namespace

void ReadFileInChunks(const std::string& path, std::size_t chunkSize,
                      const std::function<bool(std::string_view)>& take) {
    ReadDescriptor file(path);
    std::string chunk(chunkSize, '\0');
    for (;;) {
        // The next read overwrites the chunk, so `take` must not keep the view.
        const std::size_t n = file.Read(chunk.data(), chunk.size());
        if (n == 0 || !take(std::string_view(chunk.data(), n)))
            return;
    }
}

std::string ReadWholeFile(const std::string& path) {
    ReadDescriptor file(path);
    // Read straight into a buffer of the file's size; it grows only if the file does meanwhile.
    std::string bytes(file.SizeHint() > 0 ? file.SizeHint() + 1 : std::size_t{1} << 16, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A read into no space would return 0 and pass for the end of the file. The spare byte
        // avoids needless growth: a 10-byte file gets 11, so the final read still has room.
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const std::size_t n = file.Read(bytes.data() + filled, bytes.size() - filled);
        if (n == 0)
            break;
        filled += n;
    }
    bytes.resize(filled);
    return bytes;
}
