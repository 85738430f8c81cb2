#include "saves/atomicFile.h"

#include "saves/saveErrors.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// mkstemp replaces these six characters with letters and digits.
constexpr const char* RandomPart = "XXXXXX";
constexpr std::size_t RandomLength = 6;
// The longest file name of the usual Linux file systems.
constexpr std::size_t MaxNameLength = 255;

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// "." + the target's name + ".", the name cut short when the whole temporary
// name would not fit in a file name.
std::string temporaryPrefix(const std::filesystem::path& target)
{
    const std::size_t room = MaxNameLength - 2 - RandomLength;
    return "." + target.filename().string().substr(0, room) + ".";
}

bool isRandomPart(const std::string& text)
{
    if (text.size() != RandomLength)
        return false;
    for (const char c : text)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

std::string reason(int error)
{
    return std::strerror(error);
}

void syncFolder(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
    {
        throw SaveWriteError(quoted(target) + " was replaced, but its folder " + quoted(folder) +
                             " couldn't be opened to flush it to disk: " + reason(errno));
    }
    const int result = ::fsync(descriptor);
    const int error = errno;
    ::close(descriptor);
    // Some file systems cannot flush a folder at all; the rename is then as
    // durable as they make it.
    if (result != 0 && error != EINVAL && error != EROFS)
    {
        throw SaveWriteError(quoted(target) + " was replaced, but its folder " + quoted(folder) +
                             " couldn't be flushed to disk: " + reason(error));
    }
}
} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : target(target)
{
    const std::filesystem::path folder = folderOf(target);
    const std::string pattern = (folder / (temporaryPrefix(target) + RandomPart)).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
    {
        throw SaveOpenError("couldn't create a temporary file in " + quoted(folder) + ": " +
                            reason(errno));
    }
    temporaryPath = name.data();
}

AtomicFile::~AtomicFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
    // A destructor has no one to tell: a temporary file that cannot be removed
    // here is removed by the next successful save of the same target.
    if (!committed)
        ::unlink(temporaryPath.c_str());
}

void AtomicFile::commit(mode_t mode)
{
    if (::fsync(descriptor) != 0)
        throw SaveWriteError("couldn't write " + quoted(temporaryPath) +
                             " to disk: " + reason(errno));
    // mkstemp makes the file owner-only; it must end with the target's bits.
    if (::fchmod(descriptor, mode) != 0)
    {
        throw SaveWriteError("couldn't set the permissions of " + quoted(temporaryPath) + ": " +
                             reason(errno));
    }
    const int closing = ::close(descriptor);
    const int closeError = errno;
    descriptor = -1; // closed even when close() reports an error
    if (closing != 0)
        throw SaveWriteError("couldn't write " + quoted(temporaryPath) + ": " + reason(closeError));

    if (std::rename(temporaryPath.c_str(), target.c_str()) != 0)
        throw SaveWriteError("couldn't replace " + quoted(target) + ": " + reason(errno));
    committed = true;
    syncFolder(folderOf(target), target);
}

void removeStaleTemporaries(const std::filesystem::path& target)
{
    // Best effort on purpose: the save itself has succeeded, and a leftover
    // that cannot be listed or removed now harms nothing and is tried again.
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    std::filesystem::directory_iterator entries(folderOf(target), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        const std::string name = entries->path().filename().string();
        if (name.size() != prefix.size() + RandomLength ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            !isRandomPart(name.substr(prefix.size())))
        {
            continue;
        }
        std::error_code entryError;
        if (std::filesystem::is_regular_file(entries->symlink_status(entryError)))
            std::filesystem::remove(entries->path(), entryError);
    }
}
