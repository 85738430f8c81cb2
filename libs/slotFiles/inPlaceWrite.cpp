#include "slotFiles/inPlaceWrite.h"

#include "slotFiles/atomicFile.h"
#include "slotFiles/fileOwnership.h"
#include "slotFiles/saveErrors.h"
#include "slotFiles/saveLock.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Makes `descriptor` hold exactly `bytes`, on disk. Returns 0 or an errno.
int overwrite(int descriptor, const std::string& bytes)
{
    if (const int error = writeAllAt(descriptor, bytes.data(), bytes.size(), 0))
    {
        return error;
    }
    if (::ftruncate(descriptor, static_cast<off_t>(bytes.size())) != 0)
    {
        return errno;
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// Makes `to` hold exactly what `from` holds, on disk, a chunk at a time so
// that a large file costs no memory. Returns 0 or an errno.
int copyContent(int from, int to)
{
    off_t offset = 0;
    int writeError = 0;
    const int readError = readToEnd(
        from,
        [&](const char* data, std::size_t size)
        {
            writeError = writeAllAt(to, data, size, offset);
            offset += static_cast<off_t>(size);
            return writeError == 0;
        },
        0);
    if (readError != 0 || writeError != 0)
    {
        return readError != 0 ? readError : writeError;
    }
    if (::ftruncate(to, offset) != 0)
    {
        return errno;
    }
    return ::fsync(to) == 0 ? 0 : errno;
}
} // namespace

std::vector<std::string> writeInPlace(const std::filesystem::path& file, const struct stat& former,
                                      const std::string& bytes,
                                      const std::function<void()>& beforeReplace)
{
    // O_NONBLOCK and O_NOFOLLOW: whatever took the file's place since it was
    // looked at (a FIFO, a link) is neither waited on nor followed.
    const FileDescriptor target(
        ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.valid())
    {
        throw SaveOpenError("couldn't open " + quoted(file) + " for writing: " + errnoText(errno));
    }
    struct stat status
    {
    };
    if (::fstat(target.get(), &status) != 0)
    {
        throw SaveOpenError("couldn't look up " + quoted(file) + ": " + errnoText(errno));
    }
    if (!S_ISREG(status.st_mode) || status.st_dev != former.st_dev ||
        status.st_ino != former.st_ino)
    {
        throw SaveOpenError(quoted(file) + " was replaced by another file while saving");
    }
    // The other names may be in other folders, whose locks do not cover this
    // one: lock the file itself too.
    lockForWritingInPlace(target.get(), quoted(file));

    // On disk, so that even a save killed midway leaves the former slot
    // beside the file (removed as a stale temporary once old).
    AtomicFile copy(file);
    if (const int error = copyContent(target.get(), copy.descriptor()))
    {
        throw SaveOpenError("couldn't keep a copy of the former content of " + quoted(file) +
                            " in " + quoted(copy.path()) + ": " + errnoText(error));
    }
    if (beforeReplace)
    {
        beforeReplace();
    }

    if (const int error = overwrite(target.get(), bytes))
    {
        const std::string failure = "couldn't write " + quoted(file) + ": " + errnoText(error);
        if (const int undoError = copyContent(copy.descriptor(), target.get()))
        {
            copy.keep();
            throw SaveWriteError(failure + "; putting its former content back failed too (" +
                                 errnoText(undoError) + "), a copy of it is kept in " +
                                 quoted(copy.path()));
        }
        throw SaveWriteError(failure);
    }

    std::vector<std::string> notes;
    notes.push_back(quoted(file) + " has " + std::to_string(status.st_nlink) +
                    " names (hard links): it was written in place, so every name holds the "
                    "new slot");
    if ((status.st_mode & 07000) != 0)
    {
        // The kernel drops set-id bits on a write, but not for root.
        if (::fchmod(target.get(), permissionsToKeep(status.st_mode)) == 0)
        {
            notes.push_back(droppedBitsNote(status.st_mode, file));
        }
        else
        {
            notes.push_back("couldn't drop the special bits of " + quoted(file) + ": " +
                            errnoText(errno));
        }
    }
    return notes;
}
