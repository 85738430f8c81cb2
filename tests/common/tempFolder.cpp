/*
 * Makes a uniquely named folder with mkdtemp and, when the object goes, removes it with all it
 * holds after giving every folder inside back its owner's rights.
 */
#include "tempFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>

TempFolder::TempFolder(const std::string& prefix, const std::filesystem::path& base)
{
    std::string pattern = (base / (prefix + ".XXXXXX")).string();
    // mkdtemp replaces the XXXXXX inside the buffer itself, so pattern ends up holding the
    // folder's real name.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot make a temporary folder from '" + pattern +
                                 "': " + std::strerror(errno));
    }
    root = pattern;
    std::filesystem::permissions(root, std::filesystem::perms(0755));
}

TempFolder::~TempFolder()
{
    // Cases leave read-only folders behind; give the owner its rights back first.
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(root, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    {
        // Links are skipped because chmod follows them and would change a folder outside the root.
        if (entry->is_directory(error) && !entry->is_symlink(error))
        {
            ::chmod(entry->path().c_str(), 0755);
        }
    }
    ::chmod(root.c_str(), 0755);
    std::filesystem::remove_all(root, error);
}
