#include "saves/fileSaving.h"

#include "saves/slotFileWriting.h"
#include "support/wideNarrow.h"

#include <exception>
#include <wx/textctrl.h>

void saveGameSlot(wxTextCtrl& log, const GameSlotData& slot, const std::string& path)
{
    try
    {
        writeSlotFileSafely(slot, path);
        log << toWide("Slot saves with success in '") << toWide(path) << toWide("' file.\n");
    }
    catch (const SaveOpenError&)
    {
        log << toWide("Error: couldn't open this file to save game data: '") << toWide(path)
            << toWide("' \n");
    }
    catch (const std::exception& error)
    {
        log << toWide("Error while saving file: ") << toWide(error.what()) << toWide(" .\n");
    }
}
