#include "saves/fileLoading.h"

#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "saves/commandLog.h"
#include "support/wideNarrow.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <wx/textctrl.h>

namespace
{
void reportUnopenable(const CommandLog& log, const std::string& path, const std::string& reason)
{
    reportFailure(log, {"Error: unable to open the game save file: '", path, "' \n"}, reason);
}
} // namespace

bool loadGameSlot(const CommandLog& log, GameSlotData& slot, const std::string& path)
{
    // The throwing form of the query: a missing file is an answer, any other
    // failure (access, name too long) leaves this function as a filesystem error.
    // An empty path names no file at all.
    const std::filesystem::file_status status =
        path.empty() ? std::filesystem::file_status(std::filesystem::file_type::not_found)
                     : std::filesystem::status(path);
    if (!std::filesystem::exists(status))
    {
        reportFailure(log, {"The file '", path, "' doesn't exist.\n"},
                      "loading found no file there");
        return false;
    }
    // Opening a FIFO would block until a writer comes, freezing the window, and a
    // device like /dev/zero never ends: only files and folders are worth opening.
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status))
    {
        reportUnopenable(log, path, "not a regular file (a device, FIFO or socket)");
        return false;
    }

    errno = 0;
    std::ifstream in(path, std::ios::in);
    if (in.fail())
    {
        reportUnopenable(log, path, errno != 0 ? std::strerror(errno) : "the stream failed");
        return false;
    }
    try
    {
        gameLoading::readDataFromFile(in, slot);
        log.window << toWide("Save file: '") << toWide(path) << toWide("' loaded with success !\n");
        return true;
    }
    catch (const std::exception& error)
    {
        reportFailure(log, {"Error: couldn't load game save with path '", path, "' , because: "},
                      error, " .\n");
    }
    return false;
}
