#include "saves/fileLoading.h"

#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "support/wideNarrow.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <wx/textctrl.h>

namespace
{
void reportUnopenable(wxTextCtrl& log, const std::string& path)
{
    log << toWide("Error: unable to open the game save file: '") << toWide(path) << toWide("' \n");
}
} // namespace

bool loadGameSlot(wxTextCtrl& log, GameSlotData& slot, const std::string& path)
{
    // The throwing form of the query: a missing file is an answer, any other
    // failure (access, name too long) leaves this function as a filesystem error.
    // An empty path names no file at all.
    const std::filesystem::file_status status =
        path.empty() ? std::filesystem::file_status(std::filesystem::file_type::not_found)
                     : std::filesystem::status(path);
    if (!std::filesystem::exists(status))
    {
        log << toWide("The file '") << toWide(path) << toWide("' doesn't exist.\n");
        return false;
    }
    // Opening a FIFO would block until a writer comes, freezing the window, and a
    // device like /dev/zero never ends: only files and folders are worth opening.
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status))
    {
        reportUnopenable(log, path);
        return false;
    }

    std::ifstream in(path, std::ios::in);
    if (in.fail())
    {
        reportUnopenable(log, path);
        return false;
    }
    try
    {
        gameLoading::readDataFromFile(in, slot);
        log << toWide("Save file: '") << toWide(path) << toWide("' loaded with success !\n");
        return true;
    }
    catch (const std::exception& error)
    {
        log << toWide("Error: couldn't load game save with path '") << toWide(path)
            << toWide("' , because: ") << toWide(error.what()) << toWide(" .\n");
    }
    return false;
}
