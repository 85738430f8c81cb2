#include "saves/slotBackups.h"

#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// "2026-12-15_17-42-09": digits everywhere but at these places.
constexpr const char* TimePattern = "dddd-dd-dd_dd-dd-dd";
constexpr std::size_t TimeLength = 19;
// Half-written backups are named this marker and mkstemp's six letters or
// digits; no one else names files so, so a leftover of a killed process can
// be removed without touching anything the user put in the folder.
constexpr const char* IncompletePrefix = ".velmorra-backup-tmp.";
constexpr std::size_t RandomLength = 6;
// Folders made for the backups: nobody else lists or reads them.
constexpr mode_t OwnerOnly = 0700;
// An incomplete file this old cannot belong to a backup still being written.
constexpr std::chrono::hours IncompleteAge(1);
// Beyond this many backups within one second something is wrong.
constexpr unsigned MaxSequence = 10000;

std::string reason(int error)
{
    return std::strerror(error);
}

bool isTime(const std::string& text)
{
    if (text.size() != TimeLength)
    {
        return false;
    }
    for (std::size_t i = 0; i < TimeLength; ++i)
    {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (TimePattern[i] == 'd' ? !digit : text[i] != TimePattern[i])
        {
            return false;
        }
    }
    return true;
}

// Reads "2", "3"... (no leading zero, at least 2); 0 when `text` is not one.
unsigned readSequence(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text[0] == '0')
    {
        return 0;
    }
    unsigned value = 0;
    for (const char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 2 ? value : 0;
}

// The backup that `name` is for the slot whose name splits into `stem` and
// `extension`, or a sequence of 0 when it is none of its backups.
SlotBackup parseBackupName(const std::string& name, const std::string& stem,
                           const std::string& extension)
{
    SlotBackup backup;
    backup.sequence = 0;
    const std::size_t prefix = stem.size() + 1;
    if (name.size() < prefix + TimeLength + extension.size() ||
        name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.' ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    {
        return backup;
    }
    const std::string middle = name.substr(prefix, name.size() - prefix - extension.size());
    const std::string time = middle.substr(0, TimeLength);
    if (!isTime(time))
    {
        return backup;
    }
    if (middle.size() == TimeLength)
    {
        backup.sequence = 1;
    }
    else if (middle[TimeLength] == '-')
    {
        backup.sequence = readSequence(middle.substr(TimeLength + 1));
    }
    backup.time = time;
    return backup;
}

bool isIncompleteName(const std::string& name)
{
    const std::string prefix = IncompletePrefix;
    if (name.size() != prefix.size() + RandomLength || name.compare(0, prefix.size(), prefix) != 0)
    {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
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
                              reason(errno));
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
                              reason(error));
        }
        // A umask that masks owner bits would leave a folder its owner cannot use.
        if (::chmod(level.c_str(), OwnerOnly) != 0)
        {
            throw BackupError("couldn't make the backups folder " + quoted(level) +
                              " owner-only: " + reason(errno));
        }
    }
}

// The backup is readable by no one who could not read the slot: its owner is
// the saver, who could read the slot; the slot's group and others bits
// apply only when the backup has the slot's group too, for another group is
// another set of readers.
mode_t backupMode(const struct stat& slot, gid_t backupGroup)
{
    const mode_t ownerReadWrite = S_IRUSR | S_IWUSR;
    if (backupGroup != slot.st_gid)
    {
        return ownerReadWrite;
    }
    return ownerReadWrite | (slot.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
}

std::pair<std::string, std::string> splitName(const std::string& slotName)
{
    const std::filesystem::path name(slotName);
    return {name.stem().string(), name.extension().string()};
}

// Reads all of `file` (following links); the file's status goes to `found`.
std::string readWhole(const std::filesystem::path& file, struct stat& found)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        throw BackupError("couldn't open " + quoted(file) + " to back it up: " + reason(errno));
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
    {
        const int error = errno;
        ::close(descriptor);
        throw BackupError("couldn't look up " + quoted(file) + " to back it up: " + reason(error));
    }
    if (!S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        throw BackupError("couldn't back up " + quoted(file) + ": not a regular file");
    }
    found = status;
    std::string bytes;
    const int error = readToEnd(descriptor,
                                [&](const char* data, std::size_t size)
                                {
                                    bytes.append(data, size);
                                    return true;
                                });
    if (error != 0)
    {
        ::close(descriptor);
        throw BackupError("couldn't read " + quoted(file) + " to back it up: " + reason(error));
    }
    ::close(descriptor);
    return bytes;
}

// The bytes of an earlier backup; a backup that cannot be read counts as
// different, so that a fresh one is made.
bool sameBytes(const std::filesystem::path& file, const std::string& bytes)
{
    struct stat ignored;
    try
    {
        return readWhole(file, ignored) == bytes;
    }
    catch (const BackupError&)
    {
        return false;
    }
}

void writeAll(int descriptor, const std::string& bytes, const std::filesystem::path& file)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count < 0)
        {
            throw BackupError("couldn't write the backup " + quoted(file) + ": " + reason(errno));
        }
        done += static_cast<std::size_t>(count);
    }
}

// A new file in `folder` that holds `bytes`, flushed to disk, with the mode
// backupMode gives for `slot`. Removed again if anything fails.
class IncompleteBackup
{
public:
    IncompleteBackup(const std::filesystem::path& folder, const std::string& bytes,
                     const struct stat& slot)
    {
        std::string pattern = (folder / (std::string(IncompletePrefix) + "XXXXXX")).string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0)
        {
            throw BackupError("couldn't create a backup file in " + quoted(folder) + ": " +
                              reason(errno));
        }
        path = pattern;
        try
        {
            writeAll(descriptor, bytes, path);
            struct stat made;
            if (::fstat(descriptor, &made) != 0)
            {
                throw BackupError("couldn't look up the backup " + quoted(path) + ": " +
                                  reason(errno));
            }
            if (::fchmod(descriptor, backupMode(slot, made.st_gid)) != 0)
            {
                throw BackupError("couldn't set the permissions of the backup " + quoted(path) +
                                  ": " + reason(errno));
            }
            if (::fsync(descriptor) != 0)
            {
                throw BackupError("couldn't write the backup " + quoted(path) +
                                  " to disk: " + reason(errno));
            }
        }
        catch (...)
        {
            ::close(descriptor);
            ::unlink(path.c_str());
            throw;
        }
        if (::close(descriptor) != 0)
        {
            const int error = errno;
            ::unlink(path.c_str());
            throw BackupError("couldn't write the backup " + quoted(path) + ": " + reason(error));
        }
    }
    ~IncompleteBackup() { ::unlink(path.c_str()); }
    IncompleteBackup(const IncompleteBackup&) = delete;
    IncompleteBackup& operator=(const IncompleteBackup&) = delete;

    // Gives the file the name `target` unless that name is taken; false then.
    bool publishAs(const std::filesystem::path& target) const
    {
        // A hard link never replaces an existing name, even when a second
        // editor makes a backup of the same slot in the same second.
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
        throw BackupError("couldn't name the backup " + quoted(target) + ": " + reason(error));
    }

private:
    std::filesystem::path path;
};

void syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
    {
        throw BackupError("couldn't open the backups folder " + quoted(folder) +
                          " to flush it to disk: " + reason(errno));
    }
    const int result = ::fsync(descriptor);
    const int error = errno;
    ::close(descriptor);
    // Some file systems cannot flush a folder; the entry is then as durable as they make it.
    if (result != 0 && error != EINVAL && error != EROFS)
    {
        throw BackupError("couldn't flush the backups folder " + quoted(folder) +
                          " to disk: " + reason(error));
    }
}

// Best effort: half-written backups of a killed process harm nothing but space.
void removeOldIncomplete(const std::filesystem::path& folder)
{
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        if (!isIncompleteName(entries->path().filename().string()))
        {
            continue;
        }
        std::error_code entryError;
        const auto written = std::filesystem::last_write_time(entries->path(), entryError);
        if (!entryError && now - written > IncompleteAge &&
            std::filesystem::is_regular_file(entries->symlink_status(entryError)))
        {
            std::filesystem::remove(entries->path(), entryError);
        }
    }
}
} // namespace

std::filesystem::path backupsFolderIn(const std::filesystem::path& preferenceFolder)
{
    return preferenceFolder / BackupsDirectory;
}

SlotBackups::SlotBackups(std::filesystem::path folder) : backupFolder(std::move(folder)) {}

std::string SlotBackups::timeText(std::time_t when)
{
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &parts);
    return text;
}

std::string SlotBackups::backupName(const std::string& slotName, std::time_t when,
                                    unsigned sequence)
{
    const auto [stem, extension] = splitName(slotName);
    const std::string counter = sequence > 1 ? "-" + std::to_string(sequence) : "";
    return stem + "." + timeText(when) + counter + extension;
}

void SlotBackups::createFolder() const
{
    createPrivateFolders(backupFolder);
}

std::vector<SlotBackup> SlotBackups::list(const std::string& slotName) const
{
    std::vector<SlotBackup> backups;
    std::error_code error;
    if (!std::filesystem::exists(backupFolder, error))
    {
        return backups;
    }
    const auto [stem, extension] = splitName(slotName);
    std::filesystem::directory_iterator entries(backupFolder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        SlotBackup backup = parseBackupName(entries->path().filename().string(), stem, extension);
        if (backup.sequence == 0)
        {
            continue;
        }
        std::error_code typeError;
        if (!std::filesystem::is_regular_file(entries->symlink_status(typeError)))
        {
            continue;
        }
        backup.path = entries->path();
        backups.push_back(std::move(backup));
    }
    if (error)
    {
        throw BackupError("couldn't list the backups folder " + quoted(backupFolder) + ": " +
                          error.message());
    }
    std::sort(backups.begin(), backups.end(),
              [](const SlotBackup& left, const SlotBackup& right) {
                  return left.time != right.time ? left.time > right.time
                                                 : left.sequence > right.sequence;
              });
    return backups;
}

std::filesystem::path SlotBackups::keep(const std::filesystem::path& file) const
{
    return keep(file, file.filename().string());
}

std::filesystem::path SlotBackups::keep(const std::filesystem::path& file,
                                        const std::string& slotName) const
{
    if (slotName.empty() || slotName == "." || slotName == "..")
    {
        throw BackupError("couldn't back up " + quoted(file) + ": it names no file");
    }
    std::error_code error;
    createFolder();

    struct stat slot;
    const std::string bytes = readWhole(file, slot);
    const std::vector<SlotBackup> earlier = list(slotName);
    if (!earlier.empty() && sameBytes(earlier.front().path, bytes))
    {
        return earlier.front().path;
    }

    removeOldIncomplete(backupFolder);
    const IncompleteBackup incomplete(backupFolder, bytes, slot);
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
                              quoted(backupFolder));
        }
        const std::filesystem::path candidate = backupFolder / backupName(slotName, now, sequence);
        if (incomplete.publishAs(candidate))
        {
            made = candidate;
        }
    }
    try
    {
        syncFolder(backupFolder);
    }
    catch (...)
    {
        std::filesystem::remove(made, error);
        throw;
    }

    // Best effort: an old backup that cannot be removed now is tried again
    // with the next one. The new backup is never removed, even when a clock
    // set back makes it look older than the others.
    std::vector<SlotBackup> all;
    try
    {
        all = list(slotName);
    }
    catch (const BackupError&)
    {
        return made;
    }
    std::size_t kept = 0;
    for (const SlotBackup& backup : all)
    {
        if (backup.path == made || kept < BackupsKeptPerSlot - 1)
        {
            kept += backup.path == made ? 0 : 1;
            continue;
        }
        std::filesystem::remove(backup.path, error);
    }
    return made;
}
