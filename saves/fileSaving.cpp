#include "saves/fileSaving.h"

#include "slotFiles/backedUpWriting.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"
#include "support/wideNarrow.h"

#include <exception>
#include <filesystem>
#include <wx/textctrl.h>

namespace
{
// Runs `write` and reports its outcome, with the notes of the report it
// returns after the success line; returns true on success.
template <typename Write>
bool reportSave(const CommandLog& log, const std::string& path, const Write& write)
{
    try
    {
        const SlotWriteReport report = write();
        log.window << toWide("Slot saves with success in '") << toWide(path) << toWide("' file.\n");
        for (const std::string& note : report.notes)
        {
            log.window << toWide("Note: ") << toWide(note) << toWide("\n");
        }
        return true;
    }
    catch (const SaveOpenError& error)
    {
        reportFailure(log, {"Error: couldn't open this file to save game data: '", path, "' \n"},
                      error.what());
        log.window << toWide("Reason: ") << toWide(error.what()) << toWide("\n");
    }
    catch (const BackupError& error)
    {
        reportFailure(log,
                      {"Error while saving file: '", path,
                       "' was not replaced, because its former content couldn't be kept as a "
                       "backup: "},
                      error, " .\n");
    }
    catch (const std::exception& error)
    {
        reportFailure(log, "Error while saving file: ", error, " .\n", "file '" + path + "'");
    }
    return false;
}
} // namespace

void saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path)
{
    reportSave(log, path, [&] { return writeSlotFileSafely(slot, path); });
}

bool saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path,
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
        log.window << toWide("The former file was kept as '") << toWide(backup.string())
                   << toWide("'.\n");
    }
    return saved;
}
