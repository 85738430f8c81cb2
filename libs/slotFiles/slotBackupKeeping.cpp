#include "slotFiles/backupRetention.h"
#include "slotFiles/slotBackupParts.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"
#include "support/temporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Keeping a backup of a slot before it is replaced: copied beside the
// others, given a name of its own, its source recorded, and the backups that
// stay chosen.

using namespace slotBackupParts;

namespace
{
// An incomplete file this old cannot belong to a backup still being written.
constexpr std::chrono::hours IncompleteAge(1);
// Beyond this many backups within one second something is wrong.
constexpr unsigned MaxSequence = 10000;

// Whether `backup` reads as a slot (read as far as one byte past the largest
// slot, as every slot is).
bool readsAsSlot(const std::filesystem::path& backup)
{
    try
    {
        readSlotFile(backup);
        return true;
    }
    catch (const SlotReadError&)
    {
        return false;
    }
}

// The backup is readable by no one who could not read the slot: its owner is
// the saver, who could read the slot; the slot's group and others bits
// apply only when the backup has the slot's group too, for another group is
// another set of readers.
mode_t backupMode(mode_t slotMode, gid_t slotGroup, gid_t backupGroup)
{
    const mode_t ownerReadWrite = S_IRUSR | S_IWUSR;
    if (backupGroup != slotGroup)
    {
        return ownerReadWrite;
    }
    return ownerReadWrite | (slotMode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
}

// Hands the bytes to back up to `take`, chunk by chunk; an errno, or 0.
using ByteSource = std::function<int(const std::function<bool(const char*, std::size_t)>& take)>;

// Opens the former file `file` (following links) to back it up; its status
// goes to `found`. Refuses what is no regular file, and a file far larger
// than any slot before a byte of it is read.
FileDescriptor openFormer(const std::filesystem::path& file, struct stat& found)
{
    FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.valid())
    {
        throw BackupError("couldn't open " + quoted(file) + " to back it up: " + errnoText(errno));
    }
    if (::fstat(descriptor.get(), &found) != 0)
    {
        throw BackupError("couldn't look up " + quoted(file) +
                          " to back it up: " + errnoText(errno));
    }
    if (!S_ISREG(found.st_mode))
    {
        throw BackupError("couldn't back up " + quoted(file) + ": not a regular file");
    }
    if (static_cast<std::uintmax_t>(found.st_size) > MaxBackupBytes)
    {
        throw BackupError("couldn't back up " + quoted(file) + ": its " +
                          std::to_string(found.st_size) +
                          " bytes are far more than any slot holds (" +
                          std::to_string(slotFormat::MaxSlotBytes) + " bytes at most)");
    }
    return descriptor;
}

// Compares bytes, chunk after chunk, with an earlier backup; a backup that
// cannot be read counts as different, so that a fresh one is made.
class SameBytes
{
public:
    explicit SameBytes(const std::filesystem::path& earlier)
        : file(earlier.empty() ? -1 : ::open(earlier.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW))
    {
    }

    void compare(const char* data, std::size_t size)
    {
        char chunk[4096];
        while (same() && size > 0)
        {
            const std::size_t want = std::min(size, sizeof chunk);
            std::size_t got = 0;
            if (readUpTo(file.get(), chunk, want, got) != 0 || got != want ||
                std::memcmp(chunk, data, want) != 0)
            {
                file.reset();
            }
            data += want;
            size -= want;
        }
    }

    // After the last chunk: equal when the earlier backup ends there too.
    bool equal()
    {
        char extra;
        std::size_t got = 0;
        return same() && readUpTo(file.get(), &extra, 1, got) == 0 && got == 0;
    }

private:
    bool same() const { return file.valid(); }

    FileDescriptor file;
};

// A new file in `folder` that holds the bytes `former` hands over (those of
// the former file `origin`, whose mode and group were `slotMode` and
// `slotGroup`), copied chunk by chunk, flushed to disk, with the mode
// backupMode gives. Removed again if anything fails. Tells whether the bytes
// equal those of `newest`, the slot's newest backup.
class IncompleteBackup
{
public:
    IncompleteBackup(const std::filesystem::path& folder, const ByteSource& former,
                     const std::filesystem::path& origin, mode_t slotMode, gid_t slotGroup,
                     const std::filesystem::path& newest)
    {
        if (const int error = file.create(folder, IncompletePrefix))
        {
            throw BackupError("couldn't create a backup file in " + quoted(folder) + ": " +
                              errnoText(error));
        }
        const std::filesystem::path& path = file.path();
        copy(former, origin, newest);
        struct stat made;
        if (::fstat(file.descriptor(), &made) != 0)
        {
            throw BackupError("couldn't look up the backup " + quoted(path) + ": " +
                              errnoText(errno));
        }
        if (::fchmod(file.descriptor(), backupMode(slotMode, slotGroup, made.st_gid)) != 0)
        {
            throw BackupError("couldn't set the permissions of the backup " + quoted(path) + ": " +
                              errnoText(errno));
        }
        if (::fsync(file.descriptor()) != 0)
        {
            throw BackupError("couldn't write the backup " + quoted(path) +
                              " to disk: " + errnoText(errno));
        }
        if (const int error = file.close())
        {
            throw BackupError("couldn't write the backup " + quoted(path) + ": " +
                              errnoText(error));
        }
    }

    bool equalsNewest() const { return sameAsNewest; }
    IncompleteBackup(const IncompleteBackup&) = delete;
    IncompleteBackup& operator=(const IncompleteBackup&) = delete;

    // Gives the file the name `target` unless that name is taken; false then.
    bool publishAs(const std::filesystem::path& target) const
    {
        // A hard link never replaces an existing name, even when a second
        // editor makes a backup of the same slot in the same second.
        const std::filesystem::path& path = file.path();
        if (::link(path.c_str(), target.c_str()) == 0)
        {
            return true;
        }
        const int error = errno;
        if (error == EEXIST)
        {
            return false;
        }
        // File systems without hard links: the name is checked first; two
        // processes racing on one name within a second is the price.
        if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK)
        {
            struct stat status;
            if (::lstat(target.c_str(), &status) == 0)
            {
                return false;
            }
            if (std::rename(path.c_str(), target.c_str()) == 0)
            {
                return true;
            }
        }
        throw BackupError("couldn't name the backup " + quoted(target) + ": " + errnoText(error));
    }

private:
    void copy(const ByteSource& former, const std::filesystem::path& origin,
              const std::filesystem::path& newest)
    {
        SameBytes comparison(newest);
        std::uintmax_t copied = 0;
        const int error = former(
            [&](const char* data, std::size_t size)
            {
                copied += size;
                // A file that grows while it is read stays bounded too.
                if (copied > MaxBackupBytes)
                {
                    return false;
                }
                writeBackup(file.descriptor(), data, size, file.path());
                comparison.compare(data, size);
                return true;
            });
        if (error != 0)
        {
            throw BackupError("couldn't read " + quoted(origin) +
                              " to back it up: " + errnoText(error));
        }
        if (copied > MaxBackupBytes)
        {
            throw BackupError("couldn't back up " + quoted(origin) + ": it grew beyond " +
                              std::to_string(MaxBackupBytes) +
                              " bytes while it was read, far more than any slot holds (" +
                              std::to_string(slotFormat::MaxSlotBytes) + " bytes at most)");
        }
        sameAsNewest = comparison.equal();
    }

    TemporaryFile file;
    bool sameAsNewest = false;
};

// Records beside `backup` that `source` made it.
void recordSource(const std::filesystem::path& backup, BackupSource source)
{
    const std::filesystem::path record = SlotBackups::sourceRecordOf(backup);
    FileDescriptor descriptor(::open(
        record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    if (!descriptor.valid())
    {
        throw BackupError("couldn't create " + quoted(record) + ": " + errnoText(errno));
    }
    const std::string text = std::string(backupSourceName(source)) + "\n";
    writeBackup(descriptor.get(), text.data(), text.size(), record);
    if (::fsync(descriptor.get()) != 0)
    {
        throw BackupError("couldn't write " + quoted(record) + " to disk: " + errnoText(errno));
    }
    if (const int error = descriptor.close())
    {
        throw BackupError("couldn't write " + quoted(record) + ": " + errnoText(error));
    }
}

// Best effort: half-written backups, and slot folders never named, of a
// killed process harm nothing but space. A folder is emptied of its record
// only: one that holds anything else stays.
void removeOldIncomplete(const std::filesystem::path& folder)
{
    removeLeftovers(folder, IncompletePrefix,
                    std::chrono::duration_cast<std::chrono::seconds>(IncompleteAge),
                    SlotRecordName);
}

} // namespace

std::filesystem::path SlotBackups::keep(const std::filesystem::path& file,
                                        BackupSource source) const
{
    const std::filesystem::path path = slotPath(file);
    struct stat slot;
    const FileDescriptor former = openFormer(file, slot);
    return keepBytes(
        file, path, [&former](const auto& take) { return readToEnd(former.get(), take); },
        slot.st_mode, slot.st_gid, source);
}

std::filesystem::path SlotBackups::keepRead(const std::filesystem::path& file,
                                            const std::string& bytes, const FileIdentity& read,
                                            BackupSource source) const
{
    return keepBytes(
        file, slotPath(file),
        [&bytes](const auto& take)
        {
            take(bytes.data(), bytes.size());
            return 0;
        },
        static_cast<mode_t>(read.mode), static_cast<gid_t>(read.group), source);
}

std::filesystem::path SlotBackups::keepBytes(const std::filesystem::path& file,
                                             const std::filesystem::path& path,
                                             const ByteSource& copy, mode_t mode, gid_t group,
                                             BackupSource source) const
{
    createFolder();
    removeOldIncomplete(backupFolder);
    const std::filesystem::path folder = folderMadeFor(path);

    removeOldIncomplete(folder);
    const std::vector<SlotBackup> earlier = backupsIn(folder, parseBackupName);
    const IncompleteBackup incomplete(folder, copy, file, mode, group,
                                      earlier.empty() ? std::filesystem::path()
                                                      : earlier.front().path);
    if (incomplete.equalsNewest())
    {
        return earlier.front().path;
    }
    const std::time_t now = std::time(nullptr);
    // After a prune within the same second, a free low number would sort the
    // new backup below older ones: count on from the highest one in use.
    const std::string nowText = timeText(now);
    unsigned first = 1;
    for (const SlotBackup& backup : earlier)
    {
        if (backup.time == nowText)
        {
            first = std::max(first, backup.sequence + 1);
        }
    }
    std::filesystem::path made;
    for (unsigned sequence = first; made.empty(); ++sequence)
    {
        if (sequence > MaxSequence)
        {
            throw BackupError("couldn't find a free backup name for " + quoted(file) + " in " +
                              quoted(folder));
        }
        const std::filesystem::path candidate = folder / backupName(now, sequence);
        if (incomplete.publishAs(candidate))
        {
            made = candidate;
        }
    }
    std::error_code error;
    try
    {
        recordSource(made, source);
        syncBackupsFolder(folder);
    }
    catch (...)
    {
        removeBackup(made, error);
        throw;
    }

    // Best effort: an old backup that cannot be removed now is tried again
    // with the next one. The new backup is never removed, even when a clock
    // set back makes it look older than the others.
    std::vector<SlotBackup> all;
    try
    {
        all = backupsIn(folder, parseBackupName);
    }
    catch (const BackupError&)
    {
        return made;
    }
    // What stays is backupsToKeep's to say, from what each backup is: a
    // half-written file another program left never pushes a slot out, and no
    // run of game writes pushes out the newest version a save kept.
    std::vector<RetainedBackup> facts;
    std::size_t madeAt = all.size();
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        madeAt = all[i].path == made ? i : madeAt;
        facts.push_back({readsAsSlot(all[i].path), all[i].source == BackupSource::EditorSave ||
                                                       all[i].source == BackupSource::ToolSave});
    }
    const std::vector<bool> stays = backupsToKeep(facts, madeAt, BackupsKeptPerSlot);
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        if (!stays[i])
        {
            removeBackup(all[i].path, error);
        }
    }
    return made;
}
