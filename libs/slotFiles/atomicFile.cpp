#include "slotFiles/atomicFile.h"

#include "slotFiles/fileOwnership.h"
#include "slotFiles/saveErrors.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"
#include "support/temporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The longest file name of the usual Linux file systems.
constexpr std::size_t MaxNameLength = 255;

// "." + the target's name + the marker, the name cut short when the whole
// temporary name would not fit in a file name.
std::string temporaryPrefix(const std::filesystem::path& target)
{
    const std::string marker = AtomicFile::TemporaryMarker;
    const std::size_t room = MaxNameLength - 1 - marker.size() - TemporaryFile::RandomLength;
    return "." + target.filename().string().substr(0, room) + marker;
}

// Makes the rename that put `target` in place durable. `replacement` is an
// open descriptor of the new file, on the same file system. Returns a note
// when the flush could not be made: the target is replaced all the same.
std::string makeRenameDurable(const std::filesystem::path& folder,
                              const std::filesystem::path& target, int replacement)
{
    const FolderSync sync = syncFolder(folder);
    if (sync.openError != 0)
    {
        // A folder the user may write but not read (mode 300) cannot be
        // opened, and a descriptor opened with O_PATH cannot be flushed:
        // flushing the whole file system through the new file covers the
        // folder too, at a higher cost, for this rare case alone.
        if (::syncfs(replacement) == 0)
        {
            return {};
        }
        return "its folder " + quoted(folder) + " couldn't be opened (" +
               errnoText(sync.openError) + ") nor its file system flushed (" + errnoText(errno) +
               "): the replacement of " + quoted(target) + " may not survive a system crash";
    }
    if (sync.syncError != 0)
    {
        throw SaveWriteError(quoted(target) + " was replaced, but its folder " + quoted(folder) +
                             " couldn't be flushed to disk: " + errnoText(sync.syncError));
    }
    return {};
}

} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : target(target)
{
    const std::filesystem::path folder = folderOf(target);
    if (const int error = temporary.create(folder, temporaryPrefix(target)))
    {
        throw SaveOpenError("couldn't create a temporary file in " + quoted(folder) + ": " +
                            errnoText(error));
    }
}

void AtomicFile::write(const std::string& bytes)
{
    if (const int error = writeAll(temporary.descriptor(), bytes))
    {
        throw SaveWriteError("couldn't write " + quoted(temporary.path()) + ": " +
                             errnoText(error));
    }
}

std::vector<std::string> AtomicFile::commit(mode_t mode, const struct stat* former)
{
    if (::fsync(temporary.descriptor()) != 0)
    {
        throw SaveWriteError("couldn't write " + quoted(temporary.path()) +
                             " to disk: " + errnoText(errno));
    }
    std::vector<std::string> notes;
    // Owner first: changing it clears the set-id bits, and the permission
    // bits must be set last to hold.
    if (former != nullptr)
    {
        notes = keepOwnership(temporary.descriptor(), *former, target);
    }
    // mkostemp makes the file owner-only; it must end with the target's bits.
    if (::fchmod(temporary.descriptor(), permissionsToKeep(mode)) != 0)
    {
        throw SaveWriteError("couldn't set the permissions of " + quoted(temporary.path()) + ": " +
                             errnoText(errno));
    }
    // Kept open past the rename, for makeRenameDurable.
    const FileDescriptor replacement(::fcntl(temporary.descriptor(), F_DUPFD_CLOEXEC, 0));
    if (!replacement.valid())
    {
        throw SaveWriteError("couldn't keep " + quoted(temporary.path()) +
                             " open: " + errnoText(errno));
    }
    if (const int closeError = temporary.close())
    {
        throw SaveWriteError("couldn't write " + quoted(temporary.path()) + ": " +
                             errnoText(closeError));
    }

    if (std::rename(temporary.path().c_str(), target.c_str()) != 0)
    {
        throw SaveWriteError("couldn't replace " + quoted(target) + ": " + errnoText(errno));
    }
    temporary.keep();
    const std::string unflushed = makeRenameDurable(folderOf(target), target, replacement.get());
    if (!unflushed.empty())
    {
        notes.push_back(unflushed);
    }
    const std::string dropped = droppedBitsNote(mode, target);
    if (!dropped.empty())
    {
        notes.push_back(dropped);
    }
    return notes;
}

void AtomicFile::keep()
{
    temporary.keep();
}

void removeStaleTemporaries(const std::filesystem::path& target)
{
    // Best effort on purpose: the save itself has succeeded.
    removeLeftovers(folderOf(target), temporaryPrefix(target),
                    std::chrono::minutes(StaleTemporaryMinutes));
}
