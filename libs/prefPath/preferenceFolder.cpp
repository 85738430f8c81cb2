/*
 * Locates a game's per-user folder from environment variables and the user database, and creates
 * it as a separate step. locateFolder checks both names with nameProblem and then asks
 * findDataHome for the base. findDataHome prefers an absolute XDG_DATA_HOME; otherwise it appends
 * .local/share to the home that findHome gives. createOwnerOnlyFolders walks the path one level at
 * a time and makes the missing levels. Each step reports failure as a reason string, empty on
 * success, and the first failure stops the rest.
 */
#include "prefPath/preferenceFolder.h"

#include "support/fileBlocks.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace prefPath
{
namespace
{
constexpr mode_t OwnerOnly = 0700;

bool isAbsolute(const char* path)
{
    // A null or relative value counts as unset.
    return path != nullptr && path[0] == '/';
}

// HOME first, as every desktop program does; the user database only when
// HOME is unusable.
std::string findHome()
{
    const char* home = std::getenv("HOME");
    if (isAbsolute(home))
    {
        return home;
    }

    // sysconf can return -1 when there is no fixed size; the buffer then starts at 16384 bytes and
    // doubles for as long as getpwuid_r reports ERANGE.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
    {
        bufferSize = 16384;
    }
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
    passwd entry{};
    passwd* result = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE)
    {
        buffer.resize(buffer.size() * 2);
    }
    // result stays null when the user has no entry or the lookup failed.
    if (result != nullptr && isAbsolute(result->pw_dir))
    {
        return result->pw_dir;
    }
    return std::string();
}

// The folder under which each maker keeps its games' data, into `base`;
// returns the reason there is none, or an empty string.
std::string findDataHome(std::string& base)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (isAbsolute(dataHome))
    {
        base = dataHome;
    }
    else
    {
        const std::string home = findHome();
        if (home.empty())
        {
            return "no home folder: HOME is unset or not absolute, and the user database "
                   "gives none for user id " +
                   std::to_string(getuid());
        }
        base = home + "/.local/share";
    }
    // Trailing slashes are trimmed but a lone '/' is kept: "/data//" becomes "/data", while "/"
    // stays "/".
    while (base.size() > 1 && base.back() == '/')
    {
        base.pop_back();
    }
    return std::string();
}
} // namespace

std::string nameProblem(const std::string& name, const std::string& role, int maxNameLength)
{
    if (name.empty())
    {
        return "the " + role + " is empty";
    }
    const std::string quoted = "'" + name + "'";
    // A negative limit rejects every name, and the message then reports 0 accepted.
    if (maxNameLength < 0 || name.size() > static_cast<std::size_t>(maxNameLength))
    {
        return "the " + role + " " + quoted + " is " + std::to_string(name.size()) +
               " bytes long, more than the " + std::to_string(std::max(maxNameLength, 0)) +
               " accepted";
    }
    if (name == "." || name == "..")
    {
        return "the " + role + " " + quoted + " is not a folder name";
    }
    if (name.find('/') != std::string::npos)
    {
        return "the " + role + " " + quoted + " holds a '/'";
    }
    return std::string();
}

FolderSearch locateFolder(const std::string& maker, const std::string& game, int maxNameLength)
{
    FolderSearch search;
    search.error = nameProblem(maker, "maker's name", maxNameLength);
    if (search.error.empty())
    {
        search.error = nameProblem(game, "game's name", maxNameLength);
    }
    std::string dataHome;
    if (search.error.empty())
    {
        search.error = findDataHome(dataHome);
    }
    if (search.error.empty())
    {
        // A base of "/" adds no prefix, so the path does not start with "//": "/" with maker M and
        // game G gives "/M/G".
        search.folder = (dataHome == "/" ? "" : dataHome) + "/" + maker + "/" + game;
    }
    return search;
}

std::string createOwnerOnlyFolders(const std::string& folder)
{
    std::size_t end = 0;
    while (end != std::string::npos)
    {
        // Searching from end + 1 skips the leading '/', so "/a/b" gives the level "/a" and then
        // "/a/b". The last find returns npos, substr takes the whole path, and the loop ends.
        end = folder.find('/', end + 1);
        const std::string level = folder.substr(0, end);
        struct stat status = {};
        if (::stat(level.c_str(), &status) == 0)
        {
            if (!S_ISDIR(status.st_mode))
            {
                return "'" + level + "' exists but is not a directory";
            }
            // An existing level keeps its mode; only levels this call creates become owner-only.
            continue;
        }
        // Any stat failure other than a missing entry, such as a denied search, stops the walk.
        if (errno != ENOENT)
        {
            return "cannot reach the folder '" + level + "': " + errnoText(errno);
        }
        if (::mkdir(level.c_str(), OwnerOnly) != 0)
        {
            const int reason = errno;
            // Another process may have made it in between; then it is theirs.
            if (reason == EEXIST && ::stat(level.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            {
                continue;
            }
            return "cannot create the folder '" + level + "': " + errnoText(reason);
        }
        // A umask that masks owner bits would leave a folder its owner cannot use.
        if (::chmod(level.c_str(), OwnerOnly) != 0)
        {
            return "cannot make the folder '" + level + "' owner-only: " + errnoText(errno);
        }
    }
    return std::string();
}
} // namespace prefPath
