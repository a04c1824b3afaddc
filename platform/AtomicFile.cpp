#include "platform/AtomicFile.h"

#include "platform/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void ThrowCreateError(int err) {
    throw ECreateError(io::CodeFromErrno(err), err);
}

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
            io::ThrowFromErrno(errno);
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
            ThrowCreateError(errno);
        target.resize(static_cast<std::size_t>(n));
        if (!target.starts_with('/'))
            target.insert(0, path.substr(0, path.rfind('/') + 1));
        path = std::move(target);
    }
    ThrowCreateError(ELOOP);
}

// The existing file, opened for writing as proof that the user may write it; none when there is
// no such file yet. Opened without waiting, so that a pipe without a reader cannot hang the save.
Descriptor OpenExisting(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return Descriptor();
        ThrowCreateError(errno);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return Descriptor(fd);
}

// A stop is heard between pieces of this size: a few milliseconds of writing each.
constexpr std::size_t StopCheckBytes = std::size_t{1} << 22;

void WriteAll(int fd, std::string_view bytes, const WorkProgress* progress = nullptr) {
    while (!bytes.empty()) {
        if (progress != nullptr)
            progress->StopIfAsked();
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), StopCheckBytes));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            io::ThrowFromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void WriteInPlace(Descriptor& file, bool truncate, std::string_view bytes) {
    if (truncate && ::ftruncate(file.get(), 0) != 0)
        io::ThrowFromErrno(errno);
    WriteAll(file.get(), bytes);
    if (truncate && ::fsync(file.get()) != 0)
        io::ThrowFromErrno(errno);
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
    // The file is no longer this object's to remove.
    std::string Release() {
        committed_ = true;
        return name_;
    }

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

// Flushes files or folders to their disks: one alone on its disk by a flush of its own, several
// on one disk by one flush of the whole disk, which costs about what one file's flush does. Each
// item names itself first, then other places on its disk that may serve for the flush of the
// whole disk when its permissions keep it from being opened. Returns 0 or the errno of each
// item's flush.
std::vector<int> FlushToDisk(const std::vector<std::vector<std::string>>& items) {
    std::vector<int> errors(items.size(), 0);
    std::map<dev_t, std::vector<std::size_t>> disks;
    for (std::size_t i = 0; i < items.size(); ++i) {
        struct stat info {};
        if (::stat(items[i].front().c_str(), &info) != 0)
            errors[i] = errno;
        else
            disks[info.st_dev].push_back(i);
    }
    const auto open = [](const std::string& path) {
        return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    };
    for (const auto& [disk, members] : disks) {
        int error = 0;
        if (const Descriptor alone(members.size() == 1 ? open(items[members.front()].front()) : -1);
            alone.valid()) {
            error = ::fsync(alone.get()) != 0 ? errno : 0;
        } else {
            int fd = -1;
            for (std::size_t m = 0; m < members.size() && fd < 0; ++m) {
                for (const std::string& place : items[members[m]]) {
                    fd = open(place);
                    if (fd >= 0)
                        break;
                }
            }
            const Descriptor any(fd);
            if (any.valid())
                error = ::syncfs(any.get()) != 0 ? errno : 0;
            else
                ::sync();
        }
        for (const std::size_t i : members)
            errors[i] = error;
    }
    return errors;
}

// Where the folder refused the rename: the bytes of the temporary file go into the target.
void WriteInPlaceFrom(const std::string& temporary, const std::string& target) {
    Descriptor existing = OpenExisting(target);
    if (!existing.valid())
        ThrowCreateError(ENOENT);
    if (::ftruncate(existing.get(), 0) != 0)
        io::ThrowFromErrno(errno);
    ReadFileInChunks(temporary, std::size_t{1} << 16, [&](std::string_view chunk) {
        WriteAll(existing.get(), chunk);
        return true;
    });
    if (::fsync(existing.get()) != 0)
        io::ThrowFromErrno(errno);
    existing.Close();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const WorkProgress* progress) {
    AtomicBatch batch;
    batch.Add(path, bytes, progress);
    const std::vector<AtomicBatch::Failure> failures = batch.Commit(progress);
    if (!failures.empty())
        std::rethrow_exception(failures.front().error);
}

AtomicBatch::~AtomicBatch() {
    for (const Staged& file : staged_)
        ::unlink(file.temporary.c_str());
}

bool AtomicBatch::Add(const std::string& path, std::string_view bytes,
                      const WorkProgress* progress) {
    if (progress != nullptr)
        progress->StopIfAsked();
    const std::string target = FollowLinks(path);
    Descriptor existing = OpenExisting(target);
    struct stat info {};
    if (existing.valid() && ::fstat(existing.get(), &info) != 0)
        ThrowCreateError(errno);
    if (existing.valid() && !S_ISREG(info.st_mode)) {
        // A device or pipe receives the bytes; replacing it by a plain file would destroy it.
        WriteInPlace(existing, false, bytes);
        return false;
    }

    TemporaryFile temporary(target);
    if (temporary.error() != 0) {
        if (existing.valid() && FolderRefused(temporary.error())) {
            WriteInPlace(existing, true, bytes);
            return false;
        }
        ThrowCreateError(temporary.error());
    }
    WriteAll(temporary.fd().get(), bytes, progress);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    const mode_t mode = existing.valid() ? info.st_mode & 07777 : NewFileMode();
    if (::fchmod(temporary.fd().get(), mode) != 0)
        io::ThrowFromErrno(errno);
    temporary.fd().Close();
    staged_.push_back({path, target, temporary.Release(), existing.valid(), nullptr});
    bytes_ += bytes.size();
    return true;
}

std::vector<AtomicBatch::Failure> AtomicBatch::Commit(const WorkProgress* progress) {
    std::vector<std::vector<std::string>> temporaries;
    for (const Staged& file : staged_)
        temporaries.push_back({file.temporary, FolderOf(file.target)});
    // No file takes its name before its bytes are on the disk.
    const std::vector<int> flushed = FlushToDisk(temporaries);
    // The flush may take long; until the renames nothing has changed, and the temporary files go
    // with the batch.
    if (progress != nullptr)
        progress->StopIfAsked();
    std::vector<Staged> files = std::exchange(staged_, {});
    bytes_ = 0;
    std::vector<std::vector<std::string>> folders;
    std::vector<std::size_t> folderOf(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Staged& file = files[i];
        if (flushed[i] != 0) {
            file.error =
                std::make_exception_ptr(io::EInOutError(io::CodeFromErrno(flushed[i]), flushed[i]));
        } else if (::rename(file.temporary.c_str(), file.target.c_str()) == 0) {
            const std::string folder = FolderOf(file.target);
            const auto known = std::find_if(folders.begin(), folders.end(),
                                            [&](const auto& item) { return item[0] == folder; });
            folderOf[i] = static_cast<std::size_t>(known - folders.begin());
            if (known == folders.end())
                folders.push_back({folder, file.target});
            continue;
        } else {
            const int err = errno;
            try {
                if (!file.replaces || !FolderRefused(err))
                    ThrowCreateError(err);
                WriteInPlaceFrom(file.temporary, file.target);
            } catch (...) {
                file.error = std::current_exception();
            }
        }
        ::unlink(file.temporary.c_str());
        folderOf[i] = std::string::npos;
    }
    // The renames are on the disk too before anyone is told the files are written.
    const std::vector<int> folderErrors = FlushToDisk(folders);
    std::vector<Failure> failures;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (folderOf[i] != std::string::npos && folderErrors[folderOf[i]] != 0)
            files[i].error = std::make_exception_ptr(io::EInOutError(
                io::CodeFromErrno(folderErrors[folderOf[i]]), folderErrors[folderOf[i]]));
        if (files[i].error)
            failures.push_back({files[i].path, files[i].error});
    }
    return failures;
}
