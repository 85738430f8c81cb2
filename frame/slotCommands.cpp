// The open slot's commands that ask first or choose a file: what they decide
// before they ask, and what each answer leads to.
#include "frame/slotCommands.h"

#include "fields/slotVersions.h"
#include "frame/menuBar.h"
#include "frame/openSlot.h"
#include "frame/restoreBackupDialog.h"

#include "prefPath/wxPrefPathFinder.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include <wx/arrstr.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <system_error>
#include <utility>

namespace
{
// The status line's words when a save stops on `error`.
wxString notSavedOutcome(const std::exception& error)
{
    // Passed as the status-line outcome of both save paths, so every failed save reads the same
    // way.
    return wxString::Format(_("Not saved: %s"), toWide(error.what()));
}

wxString fileNameOf(const std::filesystem::path& path)
{
    return toWide(path.filename().string());
}

// The restore list's row for `backup`: when and what made it, and which
// fields it differs in from `shown`.
RestoreChoice choiceOf(const OpenSlot& slot, const SlotBackup& backup, const SlotVersion& shown,
                       const FieldLabels& labels)
{
    // The differences text is left empty here and filled by the comparison below, or by the read
    // error.
    RestoreChoice choice{
        backup.path, toWide(localTimeText(backup.when)), backupSourceLabel(backup.source), {}};
    if (!backup.folderKnown)
    {
        choice.source =
            wxString::Format(_("%s, of a slot of this name in an unknown folder"), choice.source);
    }
    try
    {
        // If the backup file does not read, its row stays in the list and says why, so one bad
        // file never empties the restore list.
        const Comparison compared =
            compareVersions(shown, SlotVersion{readSlotFile(backup.path).record, {}}, labels);
        wxString names;
        for (const ComparedRow& row : compared.rows)
        {
            if (row.field.differs)
            {
                // Names are joined with ", ": if fields A and B differ, names is "A, B".
                names += (names.empty() ? "" : ", ") + slot.shownName(row.field);
            }
        }
        // The count comes from the comparison, not from the names. With count 1 the row reads "1
        // field: A"; with count 3 it reads "3 fields: A, B, C"; with count 0 it reads the "same"
        // text.
        const auto count = static_cast<unsigned>(compared.differing);
        choice.differences =
            count == 0
                ? _("Same as the fields")
                : wxString::Format(wxPLURAL("%u field: %s", "%u fields: %s", count), count, names);
    }
    catch (const std::exception& error)
    {
        choice.differences = wxString::Format(_("Cannot be read: %s"), toWide(error.what()));
    }
    return choice;
}
} // namespace

std::string withSaveExtension(const std::string& path)
{
    // The empty check comes first, which keeps path.back() from ever reading an empty string. For
    // example, "dir/mySlot" becomes "dir/mySlot.save", and "dir/" has an empty file name and comes
    // back unchanged.
    const std::filesystem::path name = std::filesystem::path(path).filename();
    // "my.slot" and "mySlot." keep their name; an empty name stays empty, so
    // that the save reports it as it is.
    if (name.empty() || name.has_extension() || path.back() == '.')
    {
        return path;
    }
    return path + ".save";
}

SlotCommands::SlotCommands(OpenSlot& slot, const MenuBar& menuBar, CommandReporter reporter,
                           std::unique_ptr<SlotQuestions> questions,
                           const wxPrefPathFinder& prefPathFinder)
    : slot(slot), menuBar(menuBar), report(reporter), questions(std::move(questions)),
      prefPathFinder(prefPathFinder)
{
}

std::string SlotCommands::commandLabel(int id) const
{
    const wxMenuItem* item = menuBar.bar->FindItem(id);
    // If the menu bar has no item for the id, the step is named "Command" followed by the number.
    return item != nullptr ? toNarrow(item->GetItemLabelText()) : "Command " + std::to_string(id);
}

bool SlotCommands::mayDropUnsavedWork()
{
    if (!slot.modified())
    {
        return true;
    }
    // With no known file an empty path is passed, so the question can say the work is in no file
    // yet.
    switch (questions->askAboutUnsavedWork(slot.file().known() ? slot.file().path()
                                                               : std::filesystem::path()))
    {
    case SlotQuestions::UnsavedWork::Save:
        // The user's choice to save counts only if the save really wrote the slot; a failed or
        // cancelled save keeps the work.
        return save();
    case SlotQuestions::UnsavedWork::Discard:
        return true;
    // Cancel, and any other answer, keeps the unsaved work.
    default:
        return false;
    }
}

bool SlotCommands::canOpenFileDialog() const
{
    // The finder's bool conversion reports whether a preference folder was found; if not, the
    // reason goes to the log and the status line.
    if (!prefPathFinder)
    {
        reportFailure(report.log(),
                      {"No pref path found, can't open dialog file, reason: ",
                       toNarrow(prefPathFinder.getError()), ".\n"},
                      "the load and save dialogs open in the preference folder");
        report.tell(_("No file dialog: the preference folder was not found"));
        return false;
    }
    return true;
}

void SlotCommands::loadThroughDialog()
{
    if (!canOpenFileDialog())
    {
        return;
    }
    // A cancelled load dialog returns nothing, and nothing is loaded or told.
    report.run({"Exception thrown: ", "\n", "while loading a slot",
                [](const std::exception& error)
                { return wxString::Format(_("Not loaded: %s"), toWide(error.what())); }},
               [&]
               {
                   if (const std::optional<std::string> path = questions->askFileToLoad())
                   {
                       open(*path);
                   }
               });
}

void SlotCommands::load(const std::string& path)
{
    slot.load(path, report.log());
}

bool SlotCommands::open(const std::string& path)
{
    // The question comes before any loading, so cancelling leaves the current slot and its history
    // untouched.
    if (!mayDropUnsavedWork())
    {
        report.tell(_("Not loaded: the unsaved changes are kept"));
        return false;
    }
    load(path);
    return true;
}

bool SlotCommands::openFromOutside(const std::string& path)
{
    // The failure's context is the path itself. With no outcome, nothing is said on the status
    // line. The result is true only if nothing was thrown and open() really loaded.
    bool loaded = false;
    // The slot from outside replaces the current one, as a load does.
    return report.run({"Exception thrown: ", "\n", path, nullptr}, [&] { loaded = open(path); }) &&
           loaded;
}

bool SlotCommands::openDropped(const wxArrayString& files)
{
    // Zero files are refused as well, with the same log line and count.
    if (files.size() != 1)
    {
        // Which of several slots the user meant is anyone's guess.
        report.log().window
            << toWide("Error: ") << static_cast<int>(files.size())
            << toWide(" files were dropped; drop one save file at a time, none was loaded \n");
        report.tell(wxString::Format(_("Not loaded: %d files were dropped; drop one at a time"),
                                     static_cast<int>(files.size())));
        return false;
    }
    return openFromOutside(toNarrow(files[0]));
}

bool SlotCommands::save()
{
    // The apply and the write are one command: the window follows once.
    const OpenSlot::Holding once(slot);
    // All or nothing: a field that does not read leaves the slot, the fields
    // and the history as they are, not half applied.
    if (!slot.allFieldsRead(report.log()) ||
        !slot.applyFields(commandLabel(SetSlotInfosId), true, report.log()))
    {
        slot.tell({SlotChange::Kind::Nothing,
                   slot.unreadableOutcome(_("Not saved: %s cannot be read"),
                                          _("Not saved: a field cannot be read"))});
        return false;
    }
    // By this point the fields are already applied as a step; the dialog only chooses where they
    // are written.
    if (!slot.file().known())
    {
        return saveThroughDialog();
    }
    bool written = false;
    report.run({"Exception thrown: ", "\n", "while saving the slot", notSavedOutcome},
               [&] {
                   // An open backup is never written over: it goes to its slot instead.
                   written = slot.fileIsBackup() ? saveBackupIntoItsSlot()
                                                 : saveTo(slot.file().path().string());
               });
    return written;
}

bool SlotCommands::saveThroughDialog()
{
    if (!canOpenFileDialog())
    {
        return false;
    }
    // Only saveTo sets this; a cancelled dialog, a refused replace or a throw all leave it false.
    bool written = false;
    report.run({"Exception thrown: ", "\n", "while saving the slot", notSavedOutcome},
               [&]
               {
                   const std::optional<std::string> chosen = questions->askFileToSaveTo();
                   if (!chosen)
                   {
                       return;
                   }
                   const std::string path = withSaveExtension(*chosen);
                   std::error_code ignored;
                   // The dialog asked about the name it was given, not this one.
                   if (path != *chosen && std::filesystem::exists(path, ignored) &&
                       !questions->askReplaceFile(path, slot.backupsFolder()))
                   {
                       report.tell(wxString::Format(_("Not saved: %s is kept as it was"),
                                                    fileNameOf(path)));
                       return;
                   }
                   written = saveTo(path);
               });
    return written;
}

bool SlotCommands::changedSinceKnown(const std::string& path)
{
    // Only the open file's own path can count as changed; any other path is written without this
    // question.
    if (!slot.file().isFile(path))
    {
        return false;
    }
    try
    {
        // Asks the file for its state on disk now, compared with what the editor last loaded or
        // saved.
        return slot.file().lookOnDisk().state == DiskState::Changed;
    }
    catch (const std::exception&)
    {
        // Unreadable now: its backup cannot be made either, so the save
        // will stop before replacing it, and say why.
        return false;
    }
}

bool SlotCommands::saveTo(const std::string& path)
{
    if (changedSinceKnown(path))
    {
        // Declining logs the reason, tells the status line and writes nothing.
        if (!questions->askReplaceChangedFile(path, slot.backupsFolder()))
        {
            report.log().window << toWide(
                "The save to '" + path +
                "' was cancelled: the file was changed by another program since the "
                "editor loaded or saved it.\n");
            report.tell(wxString::Format(_("Not saved: %s was changed by another program"),
                                         fileNameOf(path)));
            return false;
        }
    }
    return slot.saveTo(path, report.log());
}

bool SlotCommands::saveBackupIntoItsSlot()
{
    const std::filesystem::path backup = slot.file().path();
    // slotOfBackup() gives an empty path when the backup does not record its slot; that case stops
    // here.
    const std::filesystem::path slotFile = SlotBackups::slotOfBackup(backup);
    const wxString notSaved =
        wxString::Format(_("Not saved: %s is a backup, never saved over"), fileNameOf(backup));
    if (slotFile.empty())
    {
        report.log().window << toWide(
            "Error: '" + backup.string() +
            "' is a backup, which is never saved over, and its slot is not "
            "known (it was kept before backups recorded their slot); choose "
            "\"Save game save\" to write it to a slot file.\n");
        report.tell(notSaved);
        return false;
    }
    if (!questions->askRestoreIntoSlot(backup, slotFile))
    {
        report.log().window << toWide("Nothing was saved: '" + backup.string() +
                                      "' is a backup, which is never saved over.\n");
        report.tell(notSaved);
        return false;
    }
    // Runs only after the user agreed, and before the write to the slot file.
    slot.versionRestored();
    return saveTo(slotFile.string());
}

void SlotCommands::restoreBackup()
{
    const std::filesystem::path slotFile = slot.slotOfFile();
    // With no slot file behind the open file, there is nothing to list, and nothing is said.
    if (slotFile.empty())
    {
        return;
    }
    report.run({"Exception thrown: ", "\n", "while restoring a backup",
                [](const std::exception& error)
                { return wxString::Format(_("Not restored: %s"), toWide(error.what())); }},
               [&]
               {
                   // The shown state and labels are taken once, so every row is compared against
                   // the same fields.
                   const SlotVersion shown = slot.asShown();
                   const FieldLabels labels = slot.labels();
                   std::vector<RestoreChoice> choices;
                   for (const SlotBackup& backup : SlotBackups(slot.backupsFolder()).list(slotFile))
                   {
                       choices.push_back(choiceOf(slot, backup, shown, labels));
                   }
                   // Having no backups is only logged; no list is shown.
                   if (choices.empty())
                   {
                       report.log().window
                           << toWide("No backup of '" + slotFile.string() + "' in '" +
                                     slot.backupsFolder().string() +
                                     "' yet: one is kept each time a save replaces the file.\n");
                       return;
                   }
                   const std::optional<std::filesystem::path> chosen =
                       questions->askBackupToRestore(fileNameOf(slotFile), std::move(choices));
                   if (chosen)
                   {
                       // The restore is one step in the history, named by the menu label.
                       slot.restore(*chosen, commandLabel(RestoreBackupId), report.log());
                   }
               });
}

void SlotCommands::reloadChangedFile()
{
    if (!slot.file().known())
    {
        return;
    }
    // Taken first: saving unsaved work elsewhere would make that the open file.
    const std::filesystem::path path = slot.file().path();
    // An unmodified slot is reloaded without asking.
    if (slot.modified() && !questions->askReloadDiscards(path))
    {
        report.tell(_("Not reloaded: your edits are kept"));
        return;
    }
    // The reload's step name is the translated text, turned into a narrow string.
    slot.reload(path, toNarrow(_("Reload changed file")), report.log());
}
