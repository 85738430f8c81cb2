#include "prefPath/wxPrefPathFinder.h"

#include "support/wideNarrow.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr mode_t OwnerOnly = 0700;

// Error texts may quote a path that the current locale cannot convert; they
// must still say something, so such bytes are shown as '?'.
wxString readable(const std::string& narrow)
{
    const wxString wide = toWide(narrow);
    if (!wide.empty() || narrow.empty())
    {
        return wide;
    }
    std::string ascii = narrow;
    for (char& character : ascii)
    {
        if (static_cast<unsigned char>(character) > 127)
        {
            character = '?';
        }
    }
    return wxString::FromAscii(ascii.c_str());
}

// Every check below gives its result through a parameter and returns the
// reason it failed, or an empty string: the constructor runs them in turn
// until one gives a reason.

// Checks one name and turns it into its narrow form, into `narrow`.
std::string checkName(const wxString& name, const std::string& role, int maxNameLength,
                      std::string& narrow)
{
    if (name.empty())
    {
        return "the " + role + " is empty";
    }
    narrow = toNarrow(name);
    if (narrow.empty())
    {
        return "the " + role + " cannot be converted to the current character set";
    }
    const std::string quoted = "'" + narrow + "'";
    if (maxNameLength < 0 || narrow.size() > static_cast<std::size_t>(maxNameLength))
    {
        return "the " + role + " " + quoted + " is " + std::to_string(narrow.size()) +
               " bytes long, more than the " + std::to_string(std::max(maxNameLength, 0)) +
               " accepted";
    }
    if (narrow == "." || narrow == "..")
    {
        return "the " + role + " " + quoted + " is not a folder name";
    }
    if (narrow.find('/') != std::string::npos)
    {
        return "the " + role + " " + quoted + " holds a '/'";
    }
    return std::string();
}

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// HOME first, as every desktop program does; the user database only when
// HOME is unusable (some services start programs without it).
std::string findHome()
{
    const char* home = std::getenv("HOME");
    if (isAbsolute(home))
    {
        return home;
    }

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
    while (base.size() > 1 && base.back() == '/')
    {
        base.pop_back();
    }
    return std::string();
}

// Creates every missing level of `folder`, owner-only.
std::string createFolders(const std::string& folder)
{
    std::size_t end = 0;
    while (end != std::string::npos)
    {
        end = folder.find('/', end + 1);
        const std::string level = folder.substr(0, end);
        struct stat status = {};
        if (::stat(level.c_str(), &status) == 0)
        {
            if (!S_ISDIR(status.st_mode))
            {
                return "'" + level + "' exists but is not a directory";
            }
            continue;
        }
        if (errno != ENOENT)
        {
            return "cannot reach the folder '" + level + "': " + std::strerror(errno);
        }
        if (::mkdir(level.c_str(), OwnerOnly) != 0)
        {
            const int reason = errno;
            // Another process may have made it in between; then it is theirs.
            if (reason == EEXIST && ::stat(level.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            {
                continue;
            }
            return "cannot create the folder '" + level + "': " + std::strerror(reason);
        }
        // A umask that masks owner bits would leave a folder its owner cannot use.
        if (::chmod(level.c_str(), OwnerOnly) != 0)
        {
            return "cannot make the folder '" + level + "' owner-only: " + std::strerror(errno);
        }
    }
    return std::string();
}
} // namespace

wxPrefPathFinder::wxPrefPathFinder(const wxString& maker, const wxString& game, int maxNameLength)
{
    std::string makerName;
    std::string gameName;
    std::string reason = checkName(maker, "maker's name", maxNameLength, makerName);
    if (reason.empty())
    {
        reason = checkName(game, "game's name", maxNameLength, gameName);
    }
    std::string folder;
    std::string dataHome;
    if (reason.empty())
    {
        reason = findDataHome(dataHome);
    }
    if (reason.empty())
    {
        folder = (dataHome == "/" ? "" : dataHome) + "/" + makerName + "/" + gameName;
    }
    // Checked before creating anything: a folder the toolkit's strings cannot
    // name is of no use to the editor.
    wxString widePath;
    if (reason.empty())
    {
        widePath = toWide(folder + "/");
        if (widePath.empty())
        {
            reason = "the folder '" + folder + "' cannot be converted to the current character set";
        }
    }
    if (reason.empty())
    {
        reason = createFolders(folder);
    }

    if (!reason.empty())
    {
        error = readable(reason);
        return;
    }
    path = widePath;
    found = true;
}
