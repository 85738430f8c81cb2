/*
 * Saves a game slot and reports the outcome, line by line, in the log's window. Each public save
 * hands its writer to reportSave, which turns a returned SlotWriteReport into a success line
 * followed by its notes, turns each caught exception into one failure report, and returns whether
 * the write succeeded. The backed-up overload first refuses any path inside the backups folder.
 * Otherwise it runs writeSlotFileWithBackup inside reportSave, passes the written identity out
 * through the lambda, and names the kept backup only after a successful save.
 */
#include "saves/fileSaving.h"

#include "slotFiles/backedUpWriting.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"
#include "support/wideNarrow.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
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
        // BackupError derives from std::runtime_error, so this handler must stay above the
        // std::exception one or it would never be reached.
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
    // This overload drops reportSave's result, so its callers see the outcome only in the log.
    reportSave(log, path, [&] { return writeSlotFileSafely(slot, path); });
}

bool saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path,
                  const SlotBackups& backups)
{
    return saveGameSlot(log, slot, path, backups, BackupSource::EditorSave);
}

bool saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path,
                  const SlotBackups& backups, BackupSource source, FileIdentity* written)
{
    // A backup is history: writing over it would lose the version it keeps,
    // and a new file beside it would be listed as one.
    if (backups.holds(path))
    {
        const std::filesystem::path own = SlotBackups::slotOfBackup(path);
        // When the slot cannot be worked out (own is empty), only the first clause is used;
        // otherwise "; its slot is '…'" is appended.
        const std::runtime_error refusal(
            "it lies in a backups folder, whose backups are never saved over" +
            (own.empty() ? std::string()
                         : "; its slot is '" + own.string() + "', where a restore puts it"));
        reportFailure(log, {"Error while saving file: '", path, "' was not written, because "},
                      refusal, " .\n");
        return false;
    }
    // Set inside the lambda; it stays empty when the write throws, and an empty result skips the
    // backup line below.
    std::filesystem::path backup;
    const bool saved =
        reportSave(log, path,
                   [&]
                   {
                       SlotWriteReport report;
                       backup = writeSlotFileWithBackup(slot, path, backups, source, &report);
                       // This runs only after the write has returned, so a failed save leaves
                       // *written untouched.
                       if (written != nullptr)
                       {
                           *written = report.written;
                       }
                       return report;
                   });
    // The backup line follows the success line and its notes, because reportSave has already
    // printed them.
    if (saved && !backup.empty())
    {
        log.window << toWide("The former file was kept as '") << toWide(backup.string())
                   << toWide("'.\n");
    }
    return saved;
}
