/*
 * Keeps a recovery journal on disk, with a lock file beside it that shows whether a running
 * process owns it. Create starts a new journal and TakeOver claims one whose lock is free; either
 * way the object holds the lock until it is removed or destroyed. Append adds records and syncs
 * them, Rewrite replaces the whole content, and both report failure through `error`. Destruction
 * only closes the descriptors and leaves the files for a later recovery; Remove deletes them.
 */
#include "recovery/JournalFile.h"

#include <QDateTime>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t OwnerOnly = 0600;
constexpr mode_t FolderOwnerOnly = 0700;

QString LockPath(const QString& journal) {
    return journal + QStringLiteral(".lock");
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString Reason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("no permission");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// A write may take fewer bytes than asked, so the loop goes on with the rest, and one interrupted
// by a signal is repeated. On failure part of the bytes may be in the file, and errno tells the
// caller why.
bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Locks the lock file for this process and writes its id there; -1 while another holds it.
int TakeLock(const QString& path) {
    // The system drops the lock when its holder ends, even by a crash, so a lock file left behind
    // does not block anyone. O_CLOEXEC keeps a program started from this process from inheriting
    // the descriptor and holding the lock on.
    const int lock = ::open(Native(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, OwnerOnly);
    if (lock < 0)
        return -1;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return -1;
    }
    const std::string pid = std::to_string(::getpid()) + '\n';
    // Emptied only once the lock is held, so a failed attempt does not erase the owner's id, and a
    // shorter id leaves no digits of a longer one behind.
    if (::ftruncate(lock, 0) != 0 || !WriteAll(lock, pid)) {
        ::close(lock);
        return -1;
    }
    return lock;
}

bool MakeFolder(const QString& folder, QString& error) {
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("%1 cannot be made").arg(folder);
        return false;
    }
    // mkpath also succeeds for a folder that already exists, so the permissions are set each time
    // and not only on creation.
    if (::chmod(Native(folder).constData(), FolderOwnerOnly) != 0) {
        error = QStringLiteral("%1: %2").arg(folder, Reason(errno));
        return false;
    }
    return true;
}

} // namespace

QString RecoveryFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Desktops read XDG_STATE_HOME only as an absolute path; any other counts as unset.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Tintrow");
}

JournalFile::JournalFile(QString path, int lock)
    : path_(std::move(path))
    , lock_(lock) {}

JournalFile::~JournalFile() {
    if (file_ >= 0)
        ::close(file_);
    if (lock_ >= 0)
        ::close(lock_);
}

std::unique_ptr<JournalFile> JournalFile::Create(const QString& folder, std::string_view bytes,
                                                 QString& error) {
    if (!MakeFolder(folder, error))
        return nullptr;
    // Keeps the names apart when one process makes two journals within the same millisecond.
    static int made = 0;
    const QString path = QStringLiteral("%1/%2-%3-%4.journal")
                             .arg(folder)
                             .arg(::getpid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(++made);
    // The lock is taken before the journal exists, so another process cannot find the journal
    // unlocked and take it over.
    const int lock = TakeLock(LockPath(path));
    if (lock < 0) {
        error = QStringLiteral("%1: %2").arg(LockPath(path), Reason(errno));
        return nullptr;
    }
    std::unique_ptr<JournalFile> journal(new JournalFile(path, lock));
    // O_EXCL refuses a file that is already there, and O_APPEND puts each write at the current
    // end, also after the file has been cut back.
    const int file = ::open(Native(path).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, OwnerOnly);
    if (file < 0) {
        error = QStringLiteral("%1: %2").arg(path, Reason(errno));
        journal->Remove();
        return nullptr;
    }
    journal->file_ = file;
    if (!journal->Append(bytes, error)) {
        journal->Remove();
        return nullptr;
    }
    return journal;
}

std::unique_ptr<JournalFile> JournalFile::TakeOver(const QString& path) {
    const int lock = TakeLock(LockPath(path));
    if (lock < 0)
        return nullptr;
    std::unique_ptr<JournalFile> journal(new JournalFile(path, lock));
    // Taken just as its owner removed it: nothing to recover.
    if (!QFile::exists(path)) {
        // Taking the lock may have created a new lock file, which this deletes again.
        journal->Remove();
        return nullptr;
    }
    QString error;
    // On failure the journal stays on disk, and the destructor releases the lock.
    if (!journal->Open(error))
        return nullptr;
    return journal;
}

bool JournalFile::Open(QString& error) {
    // Without O_CREAT a journal that has vanished is an error rather than a new empty file.
    file_ = ::open(Native(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat status {};
    if (file_ < 0 || ::fstat(file_, &status) != 0) {
        error = QStringLiteral("%1: %2").arg(path_, Reason(errno));
        return false;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool JournalFile::Append(std::string_view bytes, QString& error) {
    // The file is closed here after a cut that failed or a Rewrite that could not open it again;
    // this tries once more.
    if (file_ < 0 && !Open(error))
        return false;
    if (WriteAll(file_, bytes) && ::fdatasync(file_) == 0) {
        // Grows only after the sync, so it marks the end of the last whole write. If 120 of 300
        // bytes land after a size of 1000, the cut below takes the file from 1120 back to 1000.
        size_ += bytes.size();
        return true;
    }
    error = QStringLiteral("%1: %2").arg(path_, Reason(errno));
    // Part of the records may have reached the disk: cut back to the whole ones, so that the
    // records of the next write are read after them.
    if (::ftruncate(file_, static_cast<off_t>(size_)) != 0) {
        ::close(file_);
        file_ = -1;
    }
    return false;
}

// Writes the new content beside the journal and renames it into place, so a reader finds either
// the old content or the new, not a mixture. The sync comes before the rename, so that the
// journal's name is not given to data that has yet to reach the disk.
bool JournalFile::Rewrite(std::string_view bytes, QString& error) {
    const QString temporary = path_ + QStringLiteral(".new");
    const int file =
        ::open(Native(temporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, OwnerOnly);
    if (file < 0) {
        error = QStringLiteral("%1: %2").arg(temporary, Reason(errno));
        return false;
    }
    if (!WriteAll(file, bytes) || ::fdatasync(file) != 0 ||
        ::rename(Native(temporary).constData(), Native(path_).constData()) != 0) {
        error = QStringLiteral("%1: %2").arg(path_, Reason(errno));
        ::close(file);
        ::unlink(Native(temporary).constData());
        // The old journal is untouched and still open, so appending to it can go on.
        return false;
    }
    ::close(file);
    // This descriptor still refers to the replaced file, where further records would be lost; the
    // journal has to be opened again by its name.
    if (file_ >= 0)
        ::close(file_);
    file_ = -1;
    return Open(error);
}

// Opens the file by its path because `file_` is open for writing only. An unreadable journal and
// an empty one both give an empty string.
std::string JournalFile::ReadAll() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void JournalFile::Remove() {
    if (file_ >= 0)
        ::close(file_);
    // Marks the descriptor as closed, so that the destructor does not close it a second time.
    file_ = -1;
    ::unlink(Native(path_).constData());
    ::unlink(Native(path_ + QStringLiteral(".new")).constData());
    // The lock goes last, so that no one takes the journal while it is being removed.
    ::unlink(Native(LockPath(path_)).constData());
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}
