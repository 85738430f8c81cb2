#include "slotFiles/atomicFile.h"

#include "slotFiles/fileOwnership.h"
#include "slotFiles/saveErrors.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// mkostemp replaces these six characters with letters and digits.
constexpr const char* RandomPart = "XXXXXX";
constexpr std::size_t RandomLength = 6;
// The longest file name of the usual Linux file systems.
constexpr std::size_t MaxNameLength = 255;

// "." + the target's name + the marker, the name cut short when the whole
// temporary name would not fit in a file name.
std::string temporaryPrefix(const std::filesystem::path& target)
{
    const std::string marker = AtomicFile::TemporaryMarker;
    const std::size_t room = MaxNameLength - 1 - marker.size() - RandomLength;
    return "." + target.filename().string().substr(0, room) + marker;
}

bool isRandomPart(const std::string& text)
{
    if (text.size() != RandomLength)
    {
        return false;
    }
    for (const char c : text)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    return true;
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

struct DirectoryCloser
{
    void operator()(DIR* directory) const { ::closedir(directory); }
};
} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : target(target)
{
    const std::filesystem::path folder = folderOf(target);
    const std::string pattern = (folder / (temporaryPrefix(target) + RandomPart)).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp creates the file exclusively (O_EXCL), readable and writable
    // by its owner only: nobody else's file is ever opened or truncated here.
    fileDescriptor = FileDescriptor(::mkostemp(name.data(), O_CLOEXEC));
    if (!fileDescriptor.valid())
    {
        throw SaveOpenError("couldn't create a temporary file in " + quoted(folder) + ": " +
                            errnoText(errno));
    }
    temporaryPath = name.data();
}

AtomicFile::~AtomicFile()
{
    fileDescriptor.reset();
    // A destructor has no one to tell: a temporary file that cannot be removed
    // here is removed by a later save of the same target.
    if (!kept && !temporaryPath.empty())
    {
        ::unlink(temporaryPath.c_str());
    }
}

void AtomicFile::write(const std::string& bytes)
{
    if (const int error = writeAll(fileDescriptor.get(), bytes))
    {
        throw SaveWriteError("couldn't write " + quoted(temporaryPath) + ": " + errnoText(error));
    }
}

std::vector<std::string> AtomicFile::commit(mode_t mode, const struct stat* former)
{
    if (::fsync(fileDescriptor.get()) != 0)
    {
        throw SaveWriteError("couldn't write " + quoted(temporaryPath) +
                             " to disk: " + errnoText(errno));
    }
    std::vector<std::string> notes;
    // Owner first: changing it clears the set-id bits, and the permission
    // bits must be set last to hold.
    if (former != nullptr)
    {
        notes = keepOwnership(fileDescriptor.get(), *former, target);
    }
    // mkostemp makes the file owner-only; it must end with the target's bits.
    if (::fchmod(fileDescriptor.get(), permissionsToKeep(mode)) != 0)
    {
        throw SaveWriteError("couldn't set the permissions of " + quoted(temporaryPath) + ": " +
                             errnoText(errno));
    }
    // Kept open past the rename, for makeRenameDurable.
    const FileDescriptor replacement(::fcntl(fileDescriptor.get(), F_DUPFD_CLOEXEC, 0));
    if (!replacement.valid())
    {
        throw SaveWriteError("couldn't keep " + quoted(temporaryPath) +
                             " open: " + errnoText(errno));
    }
    if (const int closeError = fileDescriptor.close())
    {
        throw SaveWriteError("couldn't write " + quoted(temporaryPath) + ": " +
                             errnoText(closeError));
    }

    if (std::rename(temporaryPath.c_str(), target.c_str()) != 0)
    {
        throw SaveWriteError("couldn't replace " + quoted(target) + ": " + errnoText(errno));
    }
    kept = true;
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
    fileDescriptor.reset();
    kept = true;
}

void removeStaleTemporaries(const std::filesystem::path& target)
{
    // Best effort on purpose: the save itself has succeeded, and a leftover
    // that cannot be listed or removed now harms nothing and is tried again.
    const std::string prefix = temporaryPrefix(target);
    const std::unique_ptr<DIR, DirectoryCloser> folder(::opendir(folderOf(target).c_str()));
    if (!folder)
    {
        return;
    }
    const int folderDescriptor = ::dirfd(folder.get());
    const std::time_t staleBefore = std::time(nullptr) - std::time_t{StaleTemporaryMinutes} * 60;
    while (const dirent* entry = ::readdir(folder.get()))
    {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + RandomLength ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            !isRandomPart(name.substr(prefix.size())))
        {
            continue;
        }
        struct stat status
        {
        };
        if (::fstatat(folderDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        {
            continue;
        }
        const bool ours =
            S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
        if (ours && status.st_mtime < staleBefore)
        {
            ::unlinkat(folderDescriptor, name.c_str(), 0);
        }
    }
}
