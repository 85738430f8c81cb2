/*
 * Creates, owns and clears up the programs' scratch files. create lets mkostemp choose the name
 * and holds the descriptor in a FileDescriptor; the destructor closes it and, unless keep() was
 * called, unlinks the path, so path() and descriptor() mean something only after a create that
 * returned 0. isTemporaryName recognises the same name shape, and removeLeftovers uses it to sweep
 * stale files of processes that died before their destructor ran.
 */
#include "support/temporaryFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct DirectoryCloser
{
    // Used as the unique_ptr deleter, so the listing is closed on every return.
    void operator()(DIR* directory) const { ::closedir(directory); }
};
} // namespace

TemporaryFile::~TemporaryFile()
{
    file.reset();
    // A destructor has no one to tell: a file that cannot be removed here is
    // a leftover for removeLeftovers.
    if (!kept && !filePath.empty())
    {
        ::unlink(filePath.c_str());
    }
}

int TemporaryFile::create(const std::filesystem::path& folder, const std::string& prefix)
{
    // Example: folder "/tmp" and prefix "slot." give "/tmp/slot.XXXXXX"; mkostemp needs the
    // template to end in exactly six X's, which RandomLength supplies.
    const std::string pattern = (folder / (prefix + std::string(RandomLength, 'X'))).string();
    // mkostemp writes the chosen letters into its argument, so it gets a writable NUL-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp creates the file with O_EXCL, readable and writable by its
    // owner only, and puts letters and digits in place of the X's.
    file = FileDescriptor(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.valid())
    {
        return errno;
    }
    // The path is recorded only on success, after mkostemp filled in the name.
    filePath = name.data();
    // Cleared so that the new file is removed on destruction even if an earlier one was kept.
    kept = false;
    return 0;
}

void TemporaryFile::keep()
{
    file.reset();
    kept = true;
}

bool isTemporaryName(const std::string& name, const std::string& prefix)
{
    // The size test comes first, so the compare and the iterator offset stay inside `name`. With
    // prefix "slot.", "slot.a1B2c3" matches; "slot.a1B2c" and "slot.a1-2c3" do not.
    return name.size() == prefix.size() + TemporaryFile::RandomLength &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void removeLeftovers(const std::filesystem::path& folder, const std::string& prefix,
                     std::chrono::seconds age, const char* folderRecord)
{
    const std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(folder.c_str()));
    if (!listing)
    {
        return;
    }
    const int folderDescriptor = ::dirfd(listing.get());
    // With age 3600 seconds, only entries last modified over an hour ago count as stale.
    const std::time_t staleBefore = std::time(nullptr) - static_cast<std::time_t>(age.count());
    while (const dirent* entry = ::readdir(listing.get()))
    {
        const std::string name = entry->d_name;
        struct stat status
        {
        };
        // "." and ".." fail the name test. AT_SYMLINK_NOFOLLOW judges a symbolic link as itself,
        // so its target is never looked at or removed.
        if (!isTemporaryName(name, prefix) ||
            ::fstatat(folderDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            status.st_uid != ::geteuid() || status.st_mtime >= staleBefore)
        {
            continue;
        }
        // A file with another hard link is left alone. For a folder, removing the record first
        // lets AT_REMOVEDIR succeed; it fails, and the folder stays, when anything else is inside.
        if (S_ISREG(status.st_mode) && status.st_nlink == 1)
        {
            ::unlinkat(folderDescriptor, name.c_str(), 0);
        }
        else if (S_ISDIR(status.st_mode) && folderRecord != nullptr)
        {
            ::unlinkat(folderDescriptor, (name + "/" + folderRecord).c_str(), 0);
            ::unlinkat(folderDescriptor, name.c_str(), AT_REMOVEDIR);
        }
    }
}
