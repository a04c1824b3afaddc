#pragma once

#include "model/WorkProgress.h"
#include "platform/IoError.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// Writes a file the way a save should. A symbolic link is followed, and the file it leads to is
// written. A file the user may not write is left alone. Otherwise the new bytes go to a
// temporary file beside the target, renamed over it once complete, so that a failure leaves the
// old file untouched and no partial file behind. Where the folder refuses that temporary file
// or the rename but the file itself is writable, the file is written in place; a device or pipe
// is always written in place. Failures raise io::EInOutError with the error's code.
// With a progress, a stop asked while the file is written raises WorkStopped and leaves the
// target as it was, until the temporary file takes its name; a file written in place is written
// whole once begun.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const WorkProgress* progress = nullptr);

// Files written the same way as a batch, with one flush to the disk for all of them instead of
// one each: Add puts each file's bytes complete in its temporary file; Commit flushes the
// temporary files together, only then renames each over its target, and flushes the renames,
// so that every file that Commit does not name as failed is whole and on the disk. A file that
// is written in place is written at once, by Add. Temporary files not yet renamed are removed
// when the batch goes.
class AtomicBatch {
public:
    AtomicBatch() = default;
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // Raises as WriteFileAtomically does, holding nothing of the file then. True when the file
    // waits for Commit, false when it was written in place.
    bool Add(const std::string& path, std::string_view bytes,
             const WorkProgress* progress = nullptr);
    // The files that wait for Commit, and their bytes.
    std::size_t Count() const { return staged_.size(); }
    std::uint64_t Bytes() const { return bytes_; }

    // A file that did not reach its name, under the path it was added with.
    struct Failure {
        std::string path;
        std::exception_ptr error;
    };
    // Every file that waited reaches its name or is among the failures, in the order added. A
    // stop asked before the renames raises WorkStopped, and no file takes its name.
    std::vector<Failure> Commit(const WorkProgress* progress = nullptr);

private:
    struct Staged {
        std::string path;
        std::string target;
        std::string temporary;
        // The target existed and could be written: where the rename is refused, the bytes go
        // into it in place.
        bool replaces = false;
        std::exception_ptr error;
    };
    std::vector<Staged> staged_;
    std::uint64_t bytes_ = 0;
};

// The file could not be created or opened for writing at all, as opposed to failing while it
// was written.
class ECreateError : public io::EInOutError {
public:
    using io::EInOutError::EInOutError;
};
