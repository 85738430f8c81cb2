#include "slotFiles/slotFileWriting.h"

#include "gameSave/gameSaving.h"
#include "slotFiles/atomicFile.h"
#include "slotFiles/inPlaceWrite.h"
#include "slotFiles/saveLock.h"
#include "support/fileBlocks.h"
#include "support/quoting.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The kernel's own bound on a chain of symbolic links.
constexpr int MaxLinkHops = 40;

// The file that `path` finally names, following symbolic links, so that the
// new content lands beside that file and a link stays a link.
std::filesystem::path followLinks(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop)
    {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(current, error);
        if (status.type() == std::filesystem::file_type::not_found)
        {
            return current;
        }
        if (error)
        {
            throw SaveOpenError("couldn't look up " + quoted(current) + ": " +
                                errorCodeText(error));
        }
        if (!std::filesystem::is_symlink(status))
        {
            return current;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error)
        {
            throw SaveOpenError("couldn't read the link " + quoted(current) + ": " +
                                errorCodeText(error));
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw SaveOpenError("too many levels of symbolic links in " + quoted(path));
}

// What the save replaces: the target's status, or nothing for a new file.
struct FormerFile
{
    bool exists = false;
    struct stat status
    {
    };
    // The permission bits the new file starts from: those of the file it
    // replaces, or what a plain creation would give.
    mode_t mode = 0;
};

FormerFile lookAtTarget(const std::filesystem::path& target)
{
    FormerFile former;
    if (::stat(target.c_str(), &former.status) != 0)
    {
        if (errno == ENOENT)
        {
            former.mode = 0666 & ~currentUmask();
            return former;
        }
        throw SaveOpenError("couldn't look up " + quoted(target) + ": " + errnoText(errno));
    }
    if (S_ISDIR(former.status.st_mode))
    {
        throw SaveOpenError(quoted(target) + " is a directory");
    }
    // Renaming over a device or a FIFO would replace the node itself.
    if (!S_ISREG(former.status.st_mode))
    {
        throw SaveOpenError(quoted(target) + " is not a regular file");
    }
    // Renaming needs no right on the file itself: without this check a file
    // the user made read-only would be replaced all the same.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    {
        throw SaveOpenError("couldn't write to " + quoted(target) + ": " + errnoText(errno));
    }
    former.exists = true;
    former.mode = former.status.st_mode & 07777;
    return former;
}

std::string encode(const GameSlotData& slot)
{
    try
    {
        return gameSaving::encodeSlot(slot);
    }
    catch (const std::exception& error)
    {
        throw SaveWriteError(error.what());
    }
}

// The file a save of `target` writes: links followed.
std::filesystem::path fileToSave(const std::filesystem::path& target)
{
    if (target.empty())
    {
        throw SaveOpenError("no file name given");
    }
    if (!target.has_filename())
    {
        throw SaveOpenError(quoted(target) + " names a directory");
    }
    return followLinks(target);
}
} // namespace

SlotWriteHooks& slotWriteHooks()
{
    static SlotWriteHooks hooks;
    return hooks;
}

SaveLock lockSlotForSaving(const std::filesystem::path& target)
{
    return SaveLock(fileToSave(target));
}

SlotWriteReport writeSlotFileSafely(const GameSlotData& slot, const std::filesystem::path& target,
                                    const std::function<void()>& beforeReplace)
{
    const std::filesystem::path file = fileToSave(target);
    const SaveLock lock(file);
    const FormerFile former = lookAtTarget(file);
    const std::string bytes = encode(slot);
    SlotWriteReport report;
    struct stat written
    {
    };
    if (former.exists && former.status.st_nlink > 1)
    {
        report.notes = writeInPlace(file, former.status, bytes, beforeReplace);
        // The same file, written in place: its place is the former one's. Its
        // new time is looked up by name, but the size and checksum are those
        // of the bytes written, whatever the file holds by now.
        written = former.status;
        struct stat now
        {
        };
        if (::stat(file.c_str(), &now) == 0 && now.st_ino == former.status.st_ino &&
            now.st_dev == former.status.st_dev)
        {
            written = now;
        }
    }
    else
    {
        AtomicFile replacement(file);
        replacement.write(bytes);
        // Ownership, mode and the rename leave the inode and the time as they
        // are now.
        if (::fstat(replacement.descriptor(), &written) != 0)
        {
            throw SaveWriteError("couldn't look up " + quoted(replacement.path()) + ": " +
                                 errnoText(errno));
        }
        if (beforeReplace)
        {
            beforeReplace();
        }
        report.notes = replacement.commit(former.mode, former.exists ? &former.status : nullptr);
    }
    report.written = identityOf(written, bytes);
    if (slotWriteHooks().landed)
    {
        slotWriteHooks().landed();
    }
    removeStaleTemporaries(file);
    return report;
}
