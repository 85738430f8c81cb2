// The open slot and its files: loading, reloading, restoring a backup and saving.
#include "frame/openSlot.h"

#include "fields/fieldVerdict.h"
#include "frame/runCommand.h"
#include "pages/fieldPage.h"
#include "pages/gameObjectsInterface.h"
#include "saves/commandLog.h"
#include "saves/fileLoading.h"
#include "saves/fileSaving.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <system_error>
#include <utility>

namespace
{
wxString fileNameOf(const std::filesystem::path& path)
{
    // Only the last component is shown, for example "saves/slot1.sav" gives "slot1.sav".
    return toWide(path.filename().string());
}

wxString loadOutcome(const std::filesystem::path& path, bool loaded)
{
    return loaded ? wxString::Format(_("Loaded %s"), fileNameOf(path))
                  : wxString::Format(_("Not loaded: %s cannot be read"), fileNameOf(path));
}
} // namespace

void OpenSlot::showRecord(const CommandLog& log)
{
    // While the guard lives, the fields' text events are not typing. It puts back the previous
    // value on leaving, so a nested fill stays marked as filling.
    const Filling guard(filling);
    // A page that throws is reported in the log, and the pages after it in tab order are not
    // filled.
    runCommand(log,
               {"Error: fail to set value of wxTextCtrl with loaded data from game save: ", " \n",
                "", nullptr},
               [this]
               {
                   for (FieldPage* page : pages)
                   {
                       page->showRecord(slot);
                   }
               });
}

bool OpenSlot::load(const std::filesystem::path& path, const CommandLog& log)
{
    // Holding makes the nested change() and tell() calls reach the listeners once.
    const Holding once(*this);
    // Typing in progress becomes a step of the current slot's history before the load.
    endTyping();
    // Reading into a separate record leaves the slot untouched when the load fails.
    GameSlotData loaded;
    FileIdentity read;
    if (!loadGameSlot(log, loaded, path.string(), &read))
    {
        // The fields show the slot again, as after any load: a step of its
        // own when that dropped edits, and the slot's history goes on.
        change(toNarrow(_("Load game save")), [&](GameSlotData&) { showRecord(log); });
        tell({SlotChange::Kind::Nothing, loadOutcome(path, false)});
        return false;
    }
    // The frame's record is replaced in place; the reference held by the slot stays the same.
    slot = std::move(loaded);
    showRecord(log);
    // The record is shown first, then counted as what the file holds, with the identity of the
    // bytes read.
    fileIs(path, &read);
    // A restore pending on the slot before does not carry over to the newly loaded file.
    restorePending = false;
    // Another slot: the steps of the one before do not apply to it.
    startHistory();
    tell({SlotChange::Kind::File, loadOutcome(path, true)});
    return true;
}

bool OpenSlot::reload(const std::filesystem::path& path, const std::string& name,
                      const CommandLog& log)
{
    const Holding once(*this);
    bool loaded = false;
    // The load is done inside change(), so undo brings back the record and fields from before the
    // reload.
    change(name,
           [&](GameSlotData& record)
           {
               FileIdentity read;
               // loadGameSlot reads straight into the record, and fileIs runs only on success.
               // showRecord runs either way, so the fields show whatever the record holds
               // afterwards.
               loaded = loadGameSlot(log, record, path.string(), &read);
               if (loaded)
               {
                   fileIs(path, &read);
               }
               showRecord(log);
           });
    // A failed reload tells Step rather than File, since the open file stays what it was.
    tell({loaded ? SlotChange::Kind::File : SlotChange::Kind::Step, loadOutcome(path, loaded)});
    return loaded;
}

bool OpenSlot::restore(const std::filesystem::path& backup, const std::string& stepName,
                       const CommandLog& log)
{
    const Holding once(*this);
    GameSlotData restored;
    // The backup is read into `restored` first. An unreadable backup returns false with nothing
    // changed, telling "Not restored: <what>".
    if (!runCommand(log,
                    {"Error: the backup '" + backup.string() + "' cannot be read: ", "\n", "",
                     [](const std::exception& error)
                     { return wxString::Format(_("Not restored: %s"), toWide(error.what())); }},
                    [&] { restored = readSlotFile(backup).record; }))
    {
        return false;
    }
    // No fileIs here: the open file stays the same, so modified() shows the restored values as
    // differing from it until a save.
    change(stepName,
           [&](GameSlotData& record)
           {
               record = std::move(restored);
               showRecord(log);
           });
    // The next successful save records its backup as a restore's.
    restorePending = true;
    const std::filesystem::path slotFile = slotOfFile();
    log.window << toWide("The fields and the slot now hold the backup '" + backup.string() +
                         "'; '" + slotFile.string() +
                         "' is written when you save, its current file kept as a backup "
                         "first.\n");
    tell({SlotChange::Kind::Step,
          wxString::Format(_("Restored a backup of %s into the fields; save to write it"),
                           fileNameOf(slotFile))});
    return true;
}

bool OpenSlot::saveTo(const std::filesystem::path& path, const CommandLog& log)
{
    const Holding once(*this);
    const wxString name = fileNameOf(path);
    std::error_code ignored;
    // exists() with an error code returns false on an error, so the outcome then omits the backup
    // wording.
    const bool replacing = std::filesystem::exists(path, ignored);
    // After a restore, the file the save replaces is what the restore undoes.
    // The bytes this save wrote are the editor's; whatever the file holds
    // when the save returns may already be the game's.
    FileIdentity written;
    if (!saveGameSlot(log, slot, path.string(), SlotBackups(backups),
                      restorePending ? BackupSource::Restore : BackupSource::EditorSave, &written))
    {
        tell({SlotChange::Kind::Nothing,
              wxString::Format(_("Not saved: %s could not be written"), name)});
        return false;
    }
    // Cleared only after a successful write; a failed save leaves the next attempt's backup a
    // restore's.
    restorePending = false;
    fileIs(path, &written);
    // Warnings are taken from the slot as just written.
    const std::vector<RangeWarning> unused = reportRangeWarnings(log);
    reportUnappliedEdits(log);
    wxString outcome =
        replacing ? wxString::Format(_("Saved %s; the former file is kept as a backup"), name)
                  : wxString::Format(_("Saved %s"), name);
    if (!unused.empty())
    {
        std::string labels;
        for (const RangeWarning& warning : unused)
        {
            labels += (labels.empty() ? "" : ", ") + warning.label;
        }
        const wxString unusedWords =
            // TRANSLATORS: follows "Saved <file>" in the status line; %s
            // names the fields by their labels, separated by commas.
            wxPLURAL("the game does not use the value saved in %s",
                     "the game does not use the values saved in %s", unused.size());
        outcome += "; " + wxString::Format(unusedWords, toWide(labels));
    }
    tell({SlotChange::Kind::File, outcome});
    return true;
}

void OpenSlot::reportUnappliedEdits(const CommandLog& log) const
{
    // Nothing is written when no field holds an edit.
    const std::vector<std::string> labels = editedFieldLabels();
    if (labels.empty())
    {
        return;
    }
    std::string names;
    for (const std::string& label : labels)
    {
        // Labels are quoted and joined, as in "'A', 'B'".
        names += (names.empty() ? "'" : ", '") + label + "'";
    }
    log.window << toWide("Not in the file: the edits in " + names +
                         ", which were not applied; choose \"Set slot infos before saving\" "
                         "(menu Checking) to apply them, then save again.\n");
}
