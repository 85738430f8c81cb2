/*
 * Finds the editor's preference folder from XDG_DATA_HOME or HOME, taking each variable only when
 * it holds an absolute path.
 */
#include "slotTool/preferenceFolder.h"

#include "slotTool/toolErrors.h"

#include <cstdlib>

namespace
{
// The names the editor gives its preference folder.
constexpr const char* MakerName = "Quillstead";
constexpr const char* GameName = "Velmorra";

bool isAbsolute(const char* path)
{
    // An unset or relative value is rejected, so a relative XDG_DATA_HOME falls through to HOME.
    return path != nullptr && path[0] == '/';
}
} // namespace

std::filesystem::path preferenceFolder()
{
    std::filesystem::path dataHome;
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (isAbsolute(xdgDataHome))
    {
        dataHome = xdgDataHome;
    }
    else if (isAbsolute(home))
    {
        dataHome = std::filesystem::path(home) / ".local/share";
    }
    else
    {
        throw FileAccessError("cannot find the preference folder: neither XDG_DATA_HOME nor HOME "
                              "is an absolute path (give --backups DIR)");
    }
    return dataHome / MakerName / GameName;
}
