#include "saves/fileLoading.h"

#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "saves/commandLog.h"
#include "slotFiles/slotReading.h"
#include "support/fileBlocks.h"
#include "support/wideNarrow.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <wx/textctrl.h>

namespace
{
void reportMissing(const CommandLog& log, const std::string& path)
{
    reportFailure(log, {"The file '", path, "' doesn't exist.\n"}, "loading found no file there");
}

void reportUnopenable(const CommandLog& log, const std::string& path, const std::string& reason)
{
    reportFailure(log, {"Error: unable to open the game save file: '", path, "' \n"}, reason);
}

void reportUnread(const CommandLog& log, const std::string& path, const std::exception& error)
{
    reportFailure(log, {"Error: couldn't load game save with path '", path, "' , because: "}, error,
                  " .\n");
}

// Puts a failure of the slot reader in the log's words: a folder counts as a
// file whose bytes cannot be read, a FIFO, socket or device as one that
// cannot be opened.
void reportReadFailure(const CommandLog& log, const std::string& path, const SlotReadError& error)
{
    switch (error.kind())
    {
    case SlotReadError::Kind::Missing:
        reportMissing(log, path);
        return;
    case SlotReadError::Kind::NotRegularFile:
        if (error.error() == EISDIR)
        {
            reportUnread(log, path,
                         std::runtime_error(gameLoading::readFailureText(0, errnoText(EISDIR))));
            return;
        }
        reportUnopenable(log, path, error.what());
        return;
    case SlotReadError::Kind::CannotOpen:
        reportUnopenable(log, path, errnoText(error.error()));
        return;
    case SlotReadError::Kind::CannotRead:
    case SlotReadError::Kind::NotASlot:
    // Kinds of other file errors, which the reader never gives.
    case SlotReadError::Kind::CannotWrite:
    case SlotReadError::Kind::CannotBackUp:
        reportUnread(log, path, error);
        return;
    }
}
} // namespace

bool loadGameSlot(const CommandLog& log, GameSlotData& slot, const std::string& path,
                  FileIdentity* identity)
{
    SlotFile read;
    try
    {
        read = readSlotFile(path);
    }
    catch (const SlotReadError& error)
    {
        // The reader's look at the name is the one check that the file is
        // there (an empty path names none). A look that failed for another
        // reason (a folder on the way that may not be searched, a name too
        // long) says nothing of the file: it leaves this function as a
        // filesystem error, for the caller's handler to report.
        if (error.lookupFailed())
        {
            throw std::filesystem::filesystem_error(
                "cannot look up the game save file", path,
                std::error_code(error.error(), std::generic_category()));
        }
        reportReadFailure(log, path, error);
        return false;
    }
    try
    {
        slot = std::move(read.record);
        if (identity != nullptr)
        {
            *identity = read.identity;
        }
        log.window << toWide("Save file: '") << toWide(path) << toWide("' loaded with success !\n");
        return true;
    }
    catch (const std::exception& error)
    {
        reportUnread(log, path, error);
    }
    return false;
}
