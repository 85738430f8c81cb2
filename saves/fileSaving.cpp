#include "saves/fileSaving.h"

#include "saves/backedUpWriting.h"
#include "saves/slotBackups.h"
#include "saves/slotFileWriting.h"
#include "support/wideNarrow.h"

#include <exception>
#include <filesystem>
#include <wx/textctrl.h>

namespace
{
// Runs `write` and reports its outcome, with the notes of the report it
// returns after the success line; returns true on success.
template <typename Write>
bool reportSave(wxTextCtrl& log, const std::string& path, const Write& write)
{
    try
    {
        const SlotWriteReport report = write();
        log << toWide("Slot saves with success in '") << toWide(path) << toWide("' file.\n");
        for (const std::string& note : report.notes)
            log << toWide("Note: ") << toWide(note) << toWide("\n");
        return true;
    }
    catch (const SaveOpenError& error)
    {
        log << toWide("Error: couldn't open this file to save game data: '") << toWide(path)
            << toWide("' \n");
        log << toWide("Reason: ") << toWide(error.what()) << toWide("\n");
    }
    catch (const BackupError& error)
    {
        log << toWide("Error while saving file: '") << toWide(path)
            << toWide("' was not replaced, because its former content couldn't be kept as a "
                      "backup: ")
            << toWide(error.what()) << toWide(" .\n");
    }
    catch (const std::exception& error)
    {
        log << toWide("Error while saving file: ") << toWide(error.what()) << toWide(" .\n");
    }
    return false;
}
} // namespace

void saveGameSlot(wxTextCtrl& log, const GameSlotData& slot, const std::string& path)
{
    reportSave(log, path, [&] { return writeSlotFileSafely(slot, path); });
}

bool saveGameSlot(wxTextCtrl& log, const GameSlotData& slot, const std::string& path,
                  const SlotBackups& backups)
{
    std::filesystem::path backup;
    const bool saved = reportSave(log, path,
                                  [&]
                                  {
                                      SlotWriteReport report;
                                      backup =
                                          writeSlotFileWithBackup(slot, path, backups, &report);
                                      return report;
                                  });
    if (saved && !backup.empty())
    {
        log << toWide("The former file was kept as '") << toWide(backup.string()) << toWide("'.\n");
    }
    return saved;
}
