// The "Saves" commands of the main window: the load and save file dialogs.
#include "frame/myFrame.h"

#include "fields/slotVersions.h"
#include "frame/compareWindow.h"
#include "frame/restoreBackupDialog.h"
#include "frame/runCommand.h"
#include "frame/slotWatcher.h"
#include "frame/statusLine.h"

#include "prefPath/wxPrefPathFinder.h"
#include "saves/commandLog.h"
#include "saves/fileLoading.h"
#include "saves/fileSaving.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/infobar.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
// Both file dialogs list only the files that match this pattern. A name typed in the save dialog
// is not held to it; withSaveExtension adds the ending when the name has none.
constexpr const char* SaveFilesWildcard = "*.save";

// The status line's words when a save stops on `error`.
wxString notSavedOutcome(const std::exception& error)
{
    return wxString::Format(_("Not saved: %s"), toWide(error.what()));
}
} // namespace

// Adds ".save" only to a bare file name, so "/saves/slot1" becomes "/saves/slot1.save". A name
// that already has an extension, or ends with a dot, comes back unchanged. The empty-name test
// comes first, so path.back() is never read on an empty path.
std::string withSaveExtension(const std::string& path)
{
    // Only the last component is looked at, so a dot in a folder name, as in "saves.d/slot1", does
    // not count as an extension.
    const std::filesystem::path name = std::filesystem::path(path).filename();
    // "my.slot" and "mySlot." keep their name; an empty name stays empty, so
    // that the save reports it as it is.
    if (name.empty() || name.has_extension() || path.back() == '.')
    {
        return path;
    }
    return path + ".save";
}

// Both file dialogs pass through this gate. Without a log window it returns false and tells
// nothing. Without a preference folder it logs the failure, says so on the status line and returns
// false.
bool MyFrame::canOpenFileDialog()
{
    if (!logWindow)
    {
        return false;
    }
    if (!prefPathFinder)
    {
        reportFailure(commandLog(),
                      {"No pref path found, can't open dialog file, reason: ",
                       toNarrow(prefPathFinder.getError()), ".\n"},
                      "the load and save dialogs open in the preference folder");
        tellOutcome(_("No file dialog: the preference folder was not found"));
        return false;
    }
    return true;
}

void MyFrame::loadFromFileDialog(wxCommandEvent& WXUNUSED(event))
{
    if (!canOpenFileDialog())
    {
        return;
    }
    // An exception thrown inside the lambda goes to runCommand, and the "Not loaded: …" words come
    // from the message the exception carries.
    runCommand({"Exception thrown: ", "\n", "while loading a slot",
                [](const std::exception& error)
                { return wxString::Format(_("Not loaded: %s"), toWide(error.what())); }},
               [&]
               {
                   wxFileDialog dialog(this, _("Open a game save file"), gameSavesPath,
                                       wxEmptyString, SaveFilesWildcard,
                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                   // Cancelling the dialog leaves the slot as it is and tells no outcome.
                   if (dialog.ShowModal() != wxID_OK)
                   {
                       return;
                   }
                   loadAfterAsking(toNarrow(dialog.GetPath()));
               });
}

// Returns false only when the user keeps the unsaved changes. True means the load was started, not
// that it succeeded, because the result of openSlot.load is not looked at.
bool MyFrame::loadAfterAsking(const std::string& path)
{
    if (!confirmUnsavedWork())
    {
        tellOutcome(_("Not loaded: the unsaved changes are kept"));
        return false;
    }
    loadSlotFromPath(path);
    return true;
}

void MyFrame::loadSlotFromPath(const std::string& path)
{
    openSlot.load(path, commandLog());
}

void MyFrame::restoreFromBackupDialog(wxCommandEvent& WXUNUSED(event))
{
    const std::filesystem::path slot = openSlot.slotOfFile();
    // The open file belongs to no known slot, so the command does nothing and tells nothing.
    if (slot.empty())
    {
        return;
    }
    runCommand(
        {"Exception thrown: ", "\n", "while restoring a backup",
         [](const std::exception& error)
         { return wxString::Format(_("Not restored: %s"), toWide(error.what())); }},
        [&]
        {
            // The fields as shown are taken once, and every backup is compared with that same
            // version.
            const SlotVersion shown = openSlot.asShown();
            const FieldLabels labels = openSlot.labels();
            std::vector<RestoreChoice> choices;
            for (const SlotBackup& backup : SlotBackups(backupsFolder()).list(slot))
            {
                RestoreChoice choice{backup.path,
                                     toWide(localTimeText(backup.when)),
                                     backupSourceLabel(backup.source),
                                     {}};
                // When the backup's folder is unknown, the source text says so, because the backup
                // may belong to another slot with the same name.
                if (!backup.folderKnown)
                {
                    choice.source = wxString::Format(
                        _("%s, of a slot of this name in an unknown folder"), choice.source);
                }
                // Each backup is read on its own. One that cannot be read is still listed, with
                // the reason as its differences text, instead of ending the whole list.
                try
                {
                    const Comparison compared = compareVersions(
                        shown, SlotVersion{readSlotFile(backup.path).record, {}}, labels);
                    wxString names;
                    for (const ComparedRow& row : compared.rows)
                    {
                        if (row.field.differs)
                        {
                            // The differing fields are joined with ", ". For example, two
                            // differing fields give "2 fields: Skill, Rims" below.
                            names += (names.empty() ? "" : ", ") + openSlot.shownName(row.field);
                        }
                    }
                    const auto count = static_cast<unsigned>(compared.differing);
                    choice.differences =
                        count == 0
                            ? _("Same as the fields")
                            : wxString::Format(wxPLURAL("%u field: %s", "%u fields: %s", count),
                                               count, names);
                }
                catch (const std::exception& error)
                {
                    choice.differences =
                        wxString::Format(_("Cannot be read: %s"), toWide(error.what()));
                }
                choices.push_back(std::move(choice));
            }
            // With no backups there is nothing to choose from, so no dialog opens and the log
            // explains when backups are made.
            if (choices.empty())
            {
                *logWindow << toWide("No backup of '" + slot.string() + "' in '" +
                                     backupsFolder().string() +
                                     "' yet: one is kept each time a save replaces the file.\n");
                return;
            }
            RestoreBackupDialog dialog(this, toWide(slot.filename().string()), std::move(choices));
            // Cancelling, or confirming with nothing chosen, restores nothing.
            if (dialog.ShowModal() != wxID_OK || dialog.chosen() == nullptr)
            {
                return;
            }
            // The chosen backup is restored as one step of the slot's history, named after the
            // restore command.
            openSlot.restore(dialog.chosen()->backup, commandLabel(RestoreBackupId), commandLog());
        });
}

std::filesystem::path MyFrame::backupsFolder() const
{
    return openSlot.backupsFolder();
}

void MyFrame::saveToFileDialog(wxCommandEvent& WXUNUSED(event))
{
    saveThroughDialog();
}

bool MyFrame::saveOpenSlot()
{
    // The apply and the write are one command: the window follows once.
    const OpenSlot::Holding once(openSlot);
    // All or nothing: a field that does not read leaves the slot, the fields
    // and the history as they are, not half applied.
    if (!openSlot.allFieldsRead(commandLog()) ||
        !openSlot.applyFields(commandLabel(SetSlotInfosId), true, commandLog()))
    {
        // A field that cannot be read stops the save before anything is written. The outcome names
        // that field when it is known.
        openSlot.tell({SlotChange::Kind::Nothing,
                       openSlot.unreadableOutcome(_("Not saved: %s cannot be read"),
                                                  _("Not saved: a field cannot be read"))});
        return false;
    }
    // A slot with no file yet goes through the save dialog, and its result becomes this save's
    // result.
    if (!openSlot.file().known())
    {
        return saveThroughDialog();
    }
    bool written = false;
    runCommand({"Exception thrown: ", "\n", "while saving the slot", notSavedOutcome},
               [&]
               {
                   // When the open file is a backup, the save goes into that backup's slot. The
                   // backup itself is never written over.
                   written = openSlot.fileIsBackup() ? saveBackupIntoItsSlot()
                                                     : saveSlotTo(openSlot.file().path().string());
               });
    return written;
}

bool MyFrame::saveThroughDialog()
{
    if (!canOpenFileDialog())
    {
        return false;
    }
    bool written = false;
    runCommand({"Exception thrown: ", "\n", "while saving the slot", notSavedOutcome},
               [&]
               {
                   wxFileDialog dialog(this, _("Save slot data"), gameSavesPath, wxEmptyString,
                                       SaveFilesWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
                   if (dialog.ShowModal() != wxID_OK)
                   {
                       return;
                   }
                   const std::string chosen = toNarrow(dialog.GetPath());
                   const std::string path = withSaveExtension(chosen);
                   // The overwrite prompt only asked about the name as typed. When ".save" was
                   // added, the real target is asked about again. For example, typing "slot1"
                   // while "slot1.save" exists leads to a question about "slot1.save".
                   if (path != chosen && !confirmReplacingFile(path))
                   {
                       tellOutcome(wxString::Format(
                           _("Not saved: %s is kept as it was"),
                           toWide(std::filesystem::path(path).filename().string())));
                       return;
                   }
                   written = saveSlotTo(path);
               });
    return written;
}

bool MyFrame::saveSlotTo(const std::string& path)
{
    // When the file changed on disk since it was last known, the user must agree before it is
    // replaced. Otherwise nothing is written and false is returned.
    if (changedSinceKnown(path) && !confirmReplacingChangedFile(path))
    {
        tellOutcome(wxString::Format(_("Not saved: %s was changed by another program"),
                                     toWide(std::filesystem::path(path).filename().string())));
        return false;
    }
    return openSlot.saveTo(path, commandLog());
}

bool MyFrame::saveBackupIntoItsSlot()
{
    const std::filesystem::path backup = openSlot.file().path();
    // An empty path means the backup does not record its slot, so there is nowhere to restore it
    // to.
    const std::filesystem::path slot = SlotBackups::slotOfBackup(backup);
    if (slot.empty())
    {
        *logWindow << toWide("Error: '" + backup.string() +
                             "' is a backup, which is never saved over, and its slot is not "
                             "known (it was kept before backups recorded their slot); choose "
                             "\"Save game save\" to write it to a slot file.\n");
        tellOutcome(wxString::Format(_("Not saved: %s is a backup, never saved over"),
                                     toWide(backup.filename().string())));
        return false;
    }
    wxMessageDialog question(
        this,
        wxString::Format(_("'%s' is a backup: backups are never saved over.\n\nRestore what "
                           "the fields show into its slot '%s'? The slot's current file will be "
                           "kept as a backup first."),
                         toWide(backup.string()), toWide(slot.string())),
        _("Save a backup"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(_("&Restore into the slot"), _("&Don't save"));
    // Any answer other than Yes, including closing the question, writes nothing.
    if (question.ShowModal() != wxID_YES)
    {
        *logWindow << toWide("Nothing was saved: '" + backup.string() +
                             "' is a backup, which is never saved over.\n");
        tellOutcome(wxString::Format(_("Not saved: %s is a backup, never saved over"),
                                     toWide(backup.filename().string())));
        return false;
    }
    // The save is marked as a restore first, so the slot file it replaces is kept as a restore's
    // backup.
    openSlot.versionRestored();
    return saveSlotTo(slot.string());
}

CompareWindow* MyFrame::openedCompareWindow() const
{
    CompareWindow* window = compareWindow.get();
    // A window that was closed can still be reachable while it waits for destruction. It counts as
    // gone here, so a new one is made rather than showing a dying one.
    return window != nullptr && !wxTheApp->IsScheduledForDestruction(window) ? window : nullptr;
}

void MyFrame::openCompareWindow()
{
    CompareWindow* window = openedCompareWindow();
    if (window == nullptr)
    {
        // The editor callbacks go to the status line, to refilling the pages after a restore, to
        // marking a restored version, and to the game saves folder. The frame holds the new window
        // only through compareWindow.
        window = new CompareWindow(
            this, openSlot,
            {commandLog(), [this](const wxString& words) { tellOutcome(words); },
             [this] { setWidgetsWithLoadedSlot(); }, [this] { openSlot.versionRestored(); },
             [this] { return gameSavesPath; }});
        compareWindow = window;
    }
    else
    {
        // An existing window is turned back to the shown fields against the disk, so the command
        // always opens on that comparison.
        window->compareShownWithDisk();
    }
    window->Show();
    window->Raise();
}

void MyFrame::refreshCompareWindow()
{
    // Nothing happens when no compare window is open.
    if (CompareWindow* window = openedCompareWindow())
    {
        window->refresh();
    }
}
