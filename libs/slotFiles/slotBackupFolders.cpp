#include "slotFiles/slotBackupParts.h"
#include "slotFiles/slotBackups.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The backups folder and the slots' own folders in it: which folder is a
// slot's (its record names the slot), making one, and telling a backup's slot.

using namespace slotBackupParts;

namespace
{
// Folders made for the backups: nobody else lists or reads them.
constexpr mode_t OwnerOnly = 0700;
// Beyond this many paths sharing one hash something is wrong.
constexpr unsigned MaxFolderAttempts = 100;

// The slot's full path, as its folder's record holds it.
std::string recordText(const std::filesystem::path& path)
{
    return path.string() + "\n";
}

// Whether `folder` is a folder whose record names `path`. A folder without a
// record (or a file in place of a folder) is not that slot's; a record that is
// there but cannot be read throws BackupError with the reason: passing over
// it would hide the slot's backups and start a second folder for it.
bool recordNames(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    const std::filesystem::path record = folder / SlotRecordName;
    const FileDescriptor descriptor(
        ::open(record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!descriptor.valid())
    {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP)
        {
            return false;
        }
        throw BackupError("couldn't read the backups folder " + quoted(folder) + " (its record " +
                          quoted(record) + "): " + errnoText(error));
    }
    const std::string expected = recordText(path);
    std::string text;
    // Longer than the expected text: not it.
    const int error = readBounded(descriptor.get(), expected.size(), text);
    if (error != 0)
    {
        throw BackupError("couldn't read the backups folder " + quoted(folder) + " (its record " +
                          quoted(record) + "): " + errnoText(error));
    }
    return text == expected;
}

// Whether the slot folder `candidate` is there, following a link: a folder
// linked elsewhere is used as the folder it names, by every command alike. A
// link that names nothing, or a folder that cannot be looked up, throws
// BackupError rather than be passed over for a second folder.
bool slotFolderThere(const std::filesystem::path& candidate)
{
    struct stat status;
    if (::stat(candidate.c_str(), &status) == 0)
    {
        return true;
    }
    const int error = errno;
    if (error == ENOENT && ::lstat(candidate.c_str(), &status) != 0)
    {
        return false;
    }
    if (error == ENOENT)
    {
        std::error_code ignored;
        throw BackupError(
            "couldn't reach the backups folder " + quoted(candidate) + ": it is a link to " +
            quoted(std::filesystem::read_symlink(candidate, ignored)) + ", which does not exist");
    }
    throw BackupError("couldn't look up the backups folder " + quoted(candidate) + ": " +
                      errnoText(error));
}

// The text of the record in `folder`, without its line end; empty when it
// cannot be read or is no record.
std::string recordIn(const std::filesystem::path& folder)
{
    const FileDescriptor descriptor(
        ::open((folder / SlotRecordName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!descriptor.valid())
    {
        return {};
    }
    std::string text;
    const int error = readBounded(descriptor.get(), PATH_MAX, text);
    if (error != 0 || text.size() > PATH_MAX || text.size() < 2 || text.back() != '\n' ||
        text.front() != '/')
    {
        return {};
    }
    text.pop_back();
    return text.find('\n') == std::string::npos ? text : std::string();
}

// Creates every missing level of `folder` owner-only (whatever the umask);
// levels that exist are left as they are.
void createPrivateFolders(const std::filesystem::path& folder)
{
    std::filesystem::path level;
    for (const std::filesystem::path& part : folder)
    {
        level /= part;
        struct stat status;
        if (::stat(level.c_str(), &status) == 0)
        {
            if (!S_ISDIR(status.st_mode))
            {
                throw BackupError("couldn't create the backups folder " + quoted(folder) + ": " +
                                  quoted(level) + " is not a folder");
            }
            continue;
        }
        if (errno != ENOENT)
        {
            throw BackupError("couldn't reach the backups folder " + quoted(level) + ": " +
                              errnoText(errno));
        }
        if (::mkdir(level.c_str(), OwnerOnly) != 0)
        {
            const int error = errno;
            // Made by another process meanwhile: then it is theirs to set.
            if (error == EEXIST && ::stat(level.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            {
                continue;
            }
            throw BackupError("couldn't create the backups folder " + quoted(level) + ": " +
                              errnoText(error));
        }
        // A umask that masks owner bits would leave a folder its owner cannot use.
        if (::chmod(level.c_str(), OwnerOnly) != 0)
        {
            throw BackupError("couldn't make the backups folder " + quoted(level) +
                              " owner-only: " + errnoText(errno));
        }
    }
}

// A new slot folder holding only its record, under a temporary name until it
// is given its own; removed again unless named.
class IncompleteSlotFolder
{
public:
    IncompleteSlotFolder(const std::filesystem::path& backups, const std::filesystem::path& slot)
    {
        std::string pattern = (backups / (std::string(IncompletePrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw BackupError("couldn't create a folder in " + quoted(backups) + ": " +
                              errnoText(errno));
        }
        path = pattern;
        const std::filesystem::path record = path / SlotRecordName;
        FileDescriptor descriptor(::open(record.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                         S_IRUSR | S_IWUSR));
        if (!descriptor.valid())
        {
            const int error = errno;
            ::rmdir(path.c_str());
            throw BackupError("couldn't create " + quoted(record) + ": " + errnoText(error));
        }
        try
        {
            const std::string text = recordText(slot);
            writeBackup(descriptor.get(), text.data(), text.size(), record);
            if (::fsync(descriptor.get()) != 0)
            {
                throw BackupError("couldn't write " + quoted(record) +
                                  " to disk: " + errnoText(errno));
            }
            syncBackupsFolder(path);
        }
        catch (...)
        {
            remove();
            throw;
        }
    }
    ~IncompleteSlotFolder() { remove(); }
    IncompleteSlotFolder(const IncompleteSlotFolder&) = delete;
    IncompleteSlotFolder& operator=(const IncompleteSlotFolder&) = delete;

    // Gives the folder the name `target` unless that name is taken; false then.
    bool publishAs(const std::filesystem::path& target)
    {
        // rename() replaces an empty folder only; another process's slot
        // folder always holds its record, so it is never replaced.
        if (::rename(path.c_str(), target.c_str()) == 0)
        {
            path.clear();
            return true;
        }
        const int error = errno;
        if (error == EEXIST || error == ENOTEMPTY || error == ENOTDIR)
        {
            return false;
        }
        throw BackupError("couldn't name the backups folder " + quoted(target) + ": " +
                          errnoText(error));
    }

private:
    void remove()
    {
        if (!path.empty())
        {
            ::unlink((path / SlotRecordName).c_str());
            ::rmdir(path.c_str());
            path.clear();
        }
    }

    std::filesystem::path path;
};
} // namespace

namespace slotBackupParts
{
// Writes all of `size` bytes into `file`, open as `descriptor`.
void writeBackup(int descriptor, const char* bytes, std::size_t size,
                 const std::filesystem::path& file)
{
    if (const int error = writeAll(descriptor, bytes, size))
    {
        throw BackupError("couldn't write the backup " + quoted(file) + ": " + errnoText(error));
    }
}

void syncBackupsFolder(const std::filesystem::path& folder)
{
    const FolderSync sync = syncFolder(folder);
    if (sync.openError != 0)
    {
        throw BackupError("couldn't open the backups folder " + quoted(folder) +
                          " to flush it to disk: " + errnoText(sync.openError));
    }
    if (sync.syncError != 0)
    {
        throw BackupError("couldn't flush the backups folder " + quoted(folder) +
                          " to disk: " + errnoText(sync.syncError));
    }
}

} // namespace slotBackupParts

std::filesystem::path backupsFolderIn(const std::filesystem::path& preferenceFolder)
{
    return preferenceFolder / BackupsDirectory;
}

SlotBackups::SlotBackups(std::filesystem::path folder) : backupFolder(std::move(folder)) {}

std::filesystem::path SlotBackups::slotPath(const std::filesystem::path& slot)
{
    const std::string name = slot.filename().string();
    if (name.empty() || name == "." || name == "..")
    {
        throw BackupError(quoted(slot) + " names no file");
    }
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(slot, error).parent_path();
    if (error)
    {
        throw BackupError("couldn't find the full path of " + quoted(slot) + ": " +
                          errorCodeText(error));
    }
    // Resolved as far as it exists: a folder removed since still names its slots.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    folder = error ? folder.lexically_normal() : resolved;
    return folder / name;
}

bool SlotBackups::holds(const std::filesystem::path& file) const
{
    std::filesystem::path folder;
    try
    {
        folder = slotPath(file).parent_path();
    }
    catch (const BackupError&)
    {
        return false;
    }
    struct stat status;
    if (::stat((folder / SlotRecordName).c_str(), &status) == 0 && S_ISREG(status.st_mode))
    {
        return true;
    }
    for (std::filesystem::path level = folder; !level.empty(); level = level.parent_path())
    {
        if (level.filename() == BackupsDirectory)
        {
            return true;
        }
        if (level == level.parent_path())
        {
            break;
        }
    }
    std::error_code error;
    const std::filesystem::path own =
        std::filesystem::weakly_canonical(std::filesystem::absolute(backupFolder, error), error);
    if (error || own.empty())
    {
        return false;
    }
    const std::filesystem::path inside = folder.lexically_relative(own);
    return !inside.empty() && *inside.begin() != "..";
}

std::filesystem::path SlotBackups::slotOfBackup(const std::filesystem::path& file)
{
    try
    {
        return recordIn(slotPath(file).parent_path());
    }
    catch (const BackupError&)
    {
        return {};
    }
}

void SlotBackups::createFolder() const
{
    createPrivateFolders(backupFolder);
}

std::filesystem::path SlotBackups::folderOf(const std::filesystem::path& slot) const
{
    const std::filesystem::path path = slotPath(slot);
    for (unsigned attempt = 1; attempt <= MaxFolderAttempts; ++attempt)
    {
        std::filesystem::path candidate = backupFolder / slotFolderName(path, attempt);
        if (!slotFolderThere(candidate))
        {
            return {};
        }
        if (recordNames(candidate, path))
        {
            return candidate;
        }
    }
    return {};
}

std::filesystem::path SlotBackups::folderMadeFor(const std::filesystem::path& path) const
{
    for (unsigned attempt = 1; attempt <= MaxFolderAttempts; ++attempt)
    {
        std::filesystem::path candidate = backupFolder / slotFolderName(path, attempt);
        if (!slotFolderThere(candidate))
        {
            IncompleteSlotFolder made(backupFolder, path);
            if (made.publishAs(candidate))
            {
                syncBackupsFolder(backupFolder);
                return candidate;
            }
            // Another process made it meanwhile: it is this slot's if its
            // record says so.
        }
        if (recordNames(candidate, path))
        {
            return candidate;
        }
    }
    throw BackupError("couldn't find a free backups folder name for " + quoted(path) + " in " +
                      quoted(backupFolder));
}
