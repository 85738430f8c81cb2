#include "slotFiles/slotBackups.h"

#include "slotFiles/backupRetention.h"
#include "slotFiles/slotReading.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
// Half-written backups are named this marker and mkostemp's six letters or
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
// Every backup in a slot's folder is a slot file, whatever the slot's own
// name; the load dialog's "*.save" shows them.
constexpr const char* BackupExtension = ".save";
// How much of the slot's file name a slot folder's name shows; with the hash
// it stays far below the 255 bytes a file name may have.
constexpr std::size_t MaxReadableBytes = 48;
// Beyond this many paths sharing one hash something is wrong.
constexpr unsigned MaxFolderAttempts = 100;
// Appended to a backup's name for the file that records its source.
constexpr const char* SourceExtension = ".source";
// Longer than any source's word: a larger record is not one of ours.
constexpr std::size_t MaxSourceRecordBytes = 64;

struct SourceWord
{
    BackupSource source;
    const char* word;
};
constexpr SourceWord SourceWords[] = {
    {BackupSource::Unknown, "unknown"},        {BackupSource::EditorSave, "editor"},
    {BackupSource::ToolSave, "velmorra-slot"}, {BackupSource::GameWrite, "game"},
    {BackupSource::Restore, "restore"},
};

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

// The time and sequence of "<time>" or "<time>-<n>"; a sequence of 0 when
// `text` is neither.
SlotBackup parseTimeAndSequence(const std::string& text)
{
    SlotBackup backup;
    backup.sequence = 0;
    const std::string time = text.substr(0, TimeLength);
    if (!isTime(time))
    {
        return backup;
    }
    // The digits isTime checked, at their places in TimePattern.
    const auto number = [&time](std::size_t at, std::size_t length)
    {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
        {
            value = value * 10 + (time[i] - '0');
        }
        return value;
    };
    std::tm parts{};
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    parts.tm_hour = number(11, 2);
    parts.tm_min = number(14, 2);
    parts.tm_sec = number(17, 2);
    backup.when = ::timegm(&parts);
    if (text.size() == TimeLength)
    {
        backup.sequence = 1;
    }
    else if (text[TimeLength] == '-')
    {
        backup.sequence = readSequence(text.substr(TimeLength + 1));
    }
    backup.time = time;
    return backup;
}

// The backup that `name` is in a slot's own folder ("<time>[-<n>].save"), or
// a sequence of 0 when it is none.
SlotBackup parseBackupName(const std::string& name)
{
    const std::string extension = BackupExtension;
    if (name.size() < TimeLength + extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    {
        SlotBackup none;
        none.sequence = 0;
        return none;
    }
    return parseTimeAndSequence(name.substr(0, name.size() - extension.size()));
}

// The backup that `name` is, from before slots had folders of their own, for
// the slot whose name splits into `stem` and `extension`
// ("<stem>.<time>[-<n>]<extension>"), or a sequence of 0 when it is none.
SlotBackup parseEarlierBackupName(const std::string& name, const std::string& stem,
                                  const std::string& extension)
{
    const std::size_t prefix = stem.size() + 1;
    if (name.size() < prefix + TimeLength + extension.size() ||
        name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.' ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    {
        SlotBackup none;
        none.sequence = 0;
        return none;
    }
    SlotBackup backup =
        parseTimeAndSequence(name.substr(prefix, name.size() - prefix - extension.size()));
    backup.folderKnown = false;
    return backup;
}

void sortNewestFirst(std::vector<SlotBackup>& backups)
{
    std::sort(backups.begin(), backups.end(),
              [](const SlotBackup& left, const SlotBackup& right) {
                  return left.time != right.time ? left.time > right.time
                                                 : left.sequence > right.sequence;
              });
}

// The backups in `folder` that `parse` recognises, newest first; none when
// the folder is missing.
template <typename Parse>
std::vector<SlotBackup> backupsIn(const std::filesystem::path& folder, Parse parse)
{
    std::vector<SlotBackup> backups;
    std::error_code error;
    if (folder.empty() || !std::filesystem::exists(folder, error))
    {
        return backups;
    }
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        SlotBackup backup = parse(entries->path().filename().string());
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
        if (backup.folderKnown)
        {
            backup.source = SlotBackups::sourceOf(backup.path);
        }
        backups.push_back(std::move(backup));
    }
    if (error)
    {
        throw BackupError("couldn't list the backups folder " + quoted(folder) + ": " +
                          errorCodeText(error));
    }
    sortNewestFirst(backups);
    return backups;
}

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

// 64-bit FNV-1a: stable across runs, builds and machines, which std::hash is not.
std::uint64_t pathHash(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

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
    const int error = readToEnd(descriptor.get(),
                                [&](const char* data, std::size_t size)
                                {
                                    text.append(data, size);
                                    // Longer than the expected text: not it.
                                    return text.size() <= expected.size();
                                });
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
    const int error = readToEnd(descriptor.get(),
                                [&](const char* data, std::size_t size)
                                {
                                    text.append(data, size);
                                    return text.size() <= PATH_MAX;
                                });
    if (error != 0 || text.size() > PATH_MAX || text.size() < 2 || text.back() != '\n' ||
        text.front() != '/')
    {
        return {};
    }
    text.pop_back();
    return text.find('\n') == std::string::npos ? text : std::string();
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
            if (readFully(chunk, want) != want || std::memcmp(chunk, data, want) != 0)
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
        return same() && readFully(&extra, 1) == 0;
    }

private:
    bool same() const { return file.valid(); }

    std::size_t readFully(char* data, std::size_t size)
    {
        std::size_t done = 0;
        while (done < size)
        {
            const ssize_t count = ::read(file.get(), data + done, size - done);
            if (count < 0 && errno == EINTR)
            {
                continue;
            }
            if (count <= 0)
            {
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        return done;
    }

    FileDescriptor file;
};

// Writes all of `size` bytes into `file`, open as `descriptor`.
void writeBackup(int descriptor, const char* bytes, std::size_t size,
                 const std::filesystem::path& file)
{
    if (const int error = writeAll(descriptor, bytes, size))
    {
        throw BackupError("couldn't write the backup " + quoted(file) + ": " + errnoText(error));
    }
}

// A new file in `folder` that holds the bytes of `former` (the open former
// file `file`, whose status is `slot`), copied chunk by chunk, flushed to
// disk, with the mode backupMode gives. Removed again if anything fails.
// Tells whether the bytes equal those of `newest`, the slot's newest backup.
class IncompleteBackup
{
public:
    IncompleteBackup(const std::filesystem::path& folder, int former,
                     const std::filesystem::path& file, const struct stat& slot,
                     const std::filesystem::path& newest)
    {
        std::string pattern = (folder / (std::string(IncompletePrefix) + "XXXXXX")).string();
        FileDescriptor descriptor(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!descriptor.valid())
        {
            throw BackupError("couldn't create a backup file in " + quoted(folder) + ": " +
                              errnoText(errno));
        }
        path = pattern;
        try
        {
            copy(former, file, descriptor.get(), newest);
            struct stat made;
            if (::fstat(descriptor.get(), &made) != 0)
            {
                throw BackupError("couldn't look up the backup " + quoted(path) + ": " +
                                  errnoText(errno));
            }
            if (::fchmod(descriptor.get(), backupMode(slot, made.st_gid)) != 0)
            {
                throw BackupError("couldn't set the permissions of the backup " + quoted(path) +
                                  ": " + errnoText(errno));
            }
            if (::fsync(descriptor.get()) != 0)
            {
                throw BackupError("couldn't write the backup " + quoted(path) +
                                  " to disk: " + errnoText(errno));
            }
        }
        catch (...)
        {
            descriptor.reset();
            ::unlink(path.c_str());
            throw;
        }
        if (const int error = descriptor.close())
        {
            ::unlink(path.c_str());
            throw BackupError("couldn't write the backup " + quoted(path) + ": " +
                              errnoText(error));
        }
    }
    ~IncompleteBackup() { ::unlink(path.c_str()); }

    bool equalsNewest() const { return sameAsNewest; }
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
        throw BackupError("couldn't name the backup " + quoted(target) + ": " + errnoText(error));
    }

private:
    void copy(int former, const std::filesystem::path& file, int descriptor,
              const std::filesystem::path& newest)
    {
        SameBytes comparison(newest);
        std::uintmax_t copied = 0;
        const int error = readToEnd(former,
                                    [&](const char* data, std::size_t size)
                                    {
                                        copied += size;
                                        // A file that grows while it is read stays bounded too.
                                        if (copied > MaxBackupBytes)
                                        {
                                            return false;
                                        }
                                        writeBackup(descriptor, data, size, path);
                                        comparison.compare(data, size);
                                        return true;
                                    });
        if (error != 0)
        {
            throw BackupError("couldn't read " + quoted(file) +
                              " to back it up: " + errnoText(error));
        }
        if (copied > MaxBackupBytes)
        {
            throw BackupError("couldn't back up " + quoted(file) + ": it grew beyond " +
                              std::to_string(MaxBackupBytes) +
                              " bytes while it was read, far more than any slot holds (" +
                              std::to_string(slotFormat::MaxSlotBytes) + " bytes at most)");
        }
        sameAsNewest = comparison.equal();
    }

    std::filesystem::path path;
    bool sameAsNewest = false;
};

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
        if (entryError || now - written <= IncompleteAge)
        {
            continue;
        }
        const std::filesystem::file_status status = entries->symlink_status(entryError);
        if (std::filesystem::is_regular_file(status))
        {
            std::filesystem::remove(entries->path(), entryError);
        }
        else if (std::filesystem::is_directory(status))
        {
            ::unlink((entries->path() / SlotRecordName).c_str());
            ::rmdir(entries->path().c_str());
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

const char* backupSourceName(BackupSource source)
{
    for (const SourceWord& known : SourceWords)
    {
        if (known.source == source)
        {
            return known.word;
        }
    }
    return "unknown";
}

BackupSource backupSourceNamed(const std::string& name)
{
    for (const SourceWord& known : SourceWords)
    {
        if (name == known.word)
        {
            return known.source;
        }
    }
    return BackupSource::Unknown;
}

namespace
{
// `when` in the local time zone, its offset written with `offsetSeparator`
// between hours and minutes.
std::string localTime(std::time_t when, const char* pattern, const char* offsetSeparator)
{
    std::tm parts{};
    ::localtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof text, pattern, &parts);
    const long offset = parts.tm_gmtoff;
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+',
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return std::string(text) + offsetSeparator + zone;
}
} // namespace

std::string localTimeText(std::time_t when)
{
    return localTime(when, "%Y-%m-%d %H:%M:%S", " ");
}

std::string isoLocalTime(std::time_t when)
{
    return localTime(when, "%Y-%m-%dT%H:%M:%S", "");
}

std::filesystem::path SlotBackups::sourceRecordOf(const std::filesystem::path& backup)
{
    std::filesystem::path record = backup;
    record += SourceExtension;
    return record;
}

BackupSource SlotBackups::sourceOf(const std::filesystem::path& backup)
{
    const FileDescriptor descriptor(
        ::open(sourceRecordOf(backup).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!descriptor.valid())
    {
        return BackupSource::Unknown;
    }
    std::string text;
    const int error = readToEnd(descriptor.get(),
                                [&](const char* data, std::size_t size)
                                {
                                    text.append(data, size);
                                    return text.size() <= MaxSourceRecordBytes;
                                });
    if (error != 0 || text.empty() || text.back() != '\n')
    {
        return BackupSource::Unknown;
    }
    text.pop_back();
    return backupSourceNamed(text);
}

bool SlotBackups::removeBackup(const std::filesystem::path& backup, std::error_code& error)
{
    std::filesystem::remove(backup, error);
    if (error)
    {
        return false;
    }
    std::error_code recordError;
    std::filesystem::remove(sourceRecordOf(backup), recordError);
    return true;
}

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

std::string SlotBackups::backupName(std::time_t when, unsigned sequence)
{
    const std::string counter = sequence > 1 ? "-" + std::to_string(sequence) : "";
    return timeText(when) + counter + BackupExtension;
}

std::string SlotBackups::slotFolderName(const std::filesystem::path& path, unsigned attempt)
{
    std::string readable = path.filename().string();
    if (readable.size() > MaxReadableBytes)
    {
        // Cut before a UTF-8 continuation byte, so that a name that was
        // valid UTF-8 stays so.
        std::size_t end = MaxReadableBytes;
        while (end > 0 && (static_cast<unsigned char>(readable[end]) & 0xC0u) == 0x80u)
        {
            --end;
        }
        readable.resize(end);
    }
    char hash[16];
    std::snprintf(hash, sizeof hash, "%012llx",
                  static_cast<unsigned long long>(pathHash(path.string()) & 0xFFFFFFFFFFFFu));
    const std::string counter = attempt > 1 ? "-" + std::to_string(attempt) : "";
    return readable + "-" + hash + counter;
}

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

std::vector<SlotBackup> SlotBackups::list(const std::filesystem::path& slot) const
{
    std::vector<SlotBackup> backups = backupsIn(folderOf(slot), parseBackupName);
    const auto [stem, extension] = splitName(slotPath(slot).filename().string());
    const std::vector<SlotBackup> earlier =
        backupsIn(backupFolder, [&, &stem = stem, &extension = extension](const std::string& name)
                  { return parseEarlierBackupName(name, stem, extension); });
    backups.insert(backups.end(), earlier.begin(), earlier.end());
    return backups;
}

std::filesystem::path SlotBackups::keep(const std::filesystem::path& file,
                                        BackupSource source) const
{
    const std::filesystem::path path = slotPath(file);
    struct stat slot;
    const FileDescriptor former = openFormer(file, slot);
    createFolder();
    removeOldIncomplete(backupFolder);
    const std::filesystem::path folder = folderMadeFor(path);

    removeOldIncomplete(folder);
    const std::vector<SlotBackup> earlier = backupsIn(folder, parseBackupName);
    const IncompleteBackup incomplete(folder, former.get(), file, slot,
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
