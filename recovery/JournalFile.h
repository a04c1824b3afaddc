#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The state folder for recovery journals: $XDG_STATE_HOME/Tintrow, else ~/.local/state/Tintrow.
QString RecoveryFolder();

// One recovery journal on disk with its lock: readable by its owner alone, and held by one
// running program at a time. The lock file beside the journal names the holder's process id and
// is locked for as long as the holder lives, so that a recovery whose program is gone is free to
// take, whatever process has its id since.
class JournalFile {
public:
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // A new journal holding `bytes`, in a folder made when missing; nothing, and why, when the
    // folder cannot take it.
    static std::unique_ptr<JournalFile> Create(const QString& folder, std::string_view bytes,
                                               QString& error);
    // A journal left by a program that is gone; nothing while a running program holds it.
    static std::unique_ptr<JournalFile> TakeOver(const QString& path);

    bool Append(std::string_view bytes, QString& error);
    // Replaces every byte at once: a kill meanwhile leaves the old journal whole.
    bool Rewrite(std::string_view bytes, QString& error);
    std::uint64_t Size() const { return size_; }
    const QString& Path() const { return path_; }
    // The whole journal; empty when it cannot be read.
    std::string ReadAll() const;
    // Deletes the journal and its lock; the object holds nothing after.
    void Remove();

private:
    JournalFile(QString path, int lock);
    bool Open(QString& error);

    QString path_;
    int lock_ = -1;
    int file_ = -1;
    std::uint64_t size_ = 0;
};
