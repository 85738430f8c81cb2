// The "Saves" commands of the main window: the load and save file dialogs.
#include "frame/myFrame.h"

#include "frame/statusLine.h"

#include "prefPath/wxPrefPathFinder.h"
#include "saves/commandLog.h"
#include "saves/fileLoading.h"
#include "saves/fileSaving.h"
#include "slotFiles/slotBackups.h"
#include "support/wideNarrow.h"

#include <wx/filedlg.h>
#include <wx/infobar.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* SaveFilesWildcard = "*.save";
} // namespace

std::string withSaveExtension(const std::string& path)
{
    const std::filesystem::path name = std::filesystem::path(path).filename();
    // "my.slot" and "mySlot." keep their name; an empty name stays empty, so
    // that the save reports it as it is.
    if (name.empty() || name.has_extension() || path.back() == '.')
    {
        return path;
    }
    return path + ".save";
}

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
    try
    {
        wxFileDialog dialog(this, _("Open a game save file"), gameSavesPath, wxEmptyString,
                            SaveFilesWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
        {
            return;
        }
        loadAfterAsking(toNarrow(dialog.GetPath()));
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(), "Exception thrown: ", error, "\n", "while loading a slot");
        tellOutcome(wxString::Format(_("Not loaded: %s"), toWide(error.what())));
    }
}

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
    bool loaded = false;
    openSlot.change(toNarrow(_("Load game save")),
                    [&](GameSlotData& slot)
                    {
                        FileIdentity read;
                        loaded = loadGameSlot(commandLog(), slot, path, &read);
                        if (loaded)
                        {
                            rememberFile(path, &read);
                        }
                        setWidgetsWithLoadedSlot();
                    });
    // Another slot: the steps of the one before do not apply to it. A load
    // that failed keeps them, and is a step of its own when it changed what
    // the fields showed.
    if (loaded)
    {
        openSlot.startHistory();
    }
    tellLoad(path, loaded);
}

void MyFrame::tellLoad(const std::string& path, bool loaded) const
{
    const wxString name = toWide(std::filesystem::path(path).filename().string());
    tellOutcome(loaded ? wxString::Format(_("Loaded %s"), name)
                       : wxString::Format(_("Not loaded: %s cannot be read"), name));
}

void MyFrame::loadSlotAsStep(const std::string& path, const std::string& name)
{
    bool loaded = false;
    openSlot.change(name,
                    [&](GameSlotData& slot)
                    {
                        FileIdentity read;
                        loaded = loadGameSlot(commandLog(), slot, path, &read);
                        if (loaded)
                        {
                            rememberFile(path, &read);
                        }
                        setWidgetsWithLoadedSlot();
                    });
    tellLoad(path, loaded);
}

void MyFrame::restoreFromBackupDialog(wxCommandEvent& WXUNUSED(event))
{
    if (!canOpenFileDialog())
    {
        return;
    }
    try
    {
        // So that the dialog opens there even before the first backup.
        SlotBackups(backupsFolder()).createFolder();
        const std::filesystem::path folder = restoreDialogFolder();
        wxFileDialog dialog(this, _("Restore a backup"), toWide(folder.string()), wxEmptyString,
                            SaveFilesWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK || !confirmUnsavedWork())
        {
            return;
        }
        loadSlotAsStep(toNarrow(dialog.GetPath()), commandLabel(RestoreBackupId));
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(), "Exception thrown: ", error, "\n", "while restoring a backup");
        tellOutcome(wxString::Format(_("Not restored: %s"), toWide(error.what())));
    }
}

std::filesystem::path MyFrame::backupsFolder() const
{
    return openSlot.backupsFolder();
}

std::filesystem::path MyFrame::restoreDialogFolder() const
{
    const SlotBackups backups(backupsFolder());
    const std::filesystem::path& open = openSlot.file().path();
    if (open.empty())
    {
        return backups.folder();
    }
    // An open backup: the folder it lies in, its slot's or the one above.
    std::error_code ignored;
    std::filesystem::path lies = open.parent_path();
    if (std::filesystem::equivalent(lies, backups.folder(), ignored) ||
        std::filesystem::equivalent(lies.parent_path(), backups.folder(), ignored))
    {
        return lies;
    }
    const std::filesystem::path own = backups.folderOf(open);
    return own.empty() ? backups.folder() : own;
}

void MyFrame::rememberFile(const std::string& path, const FileIdentity* read)
{
    if (read != nullptr)
    {
        openSlot.cameFrom(path, *read);
    }
    else
    {
        openSlot.cameFrom(path);
    }
    offeredReload = FileIdentity();
    watchOpenSlot();
    if (changedFileBarWindow != nullptr && changedFileBarWindow->IsShown())
    {
        changedFileBarWindow->Dismiss();
    }
    refreshCompareWindow();
}

void MyFrame::saveToFileDialog(wxCommandEvent& WXUNUSED(event))
{
    saveThroughDialog();
}

bool MyFrame::saveOpenSlot()
{
    if (!logWindow)
    {
        return false;
    }
    // All or nothing: a field that does not read leaves the slot, the fields
    // and the history as they are, not half applied.
    if (!allFieldsRead() || !applyFields(true))
    {
        tellOutcome(unreadableOutcome(_("Not saved: %s cannot be read"),
                                      _("Not saved: a field cannot be read")));
        updateTitle();
        return false;
    }
    if (!openSlot.file().known())
    {
        return saveThroughDialog();
    }
    try
    {
        return saveSlotTo(openSlot.file().path().string());
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(), "Exception thrown: ", error, "\n", "while saving the slot");
        tellOutcome(wxString::Format(_("Not saved: %s"), toWide(error.what())));
    }
    return false;
}

bool MyFrame::saveThroughDialog()
{
    if (!canOpenFileDialog())
    {
        return false;
    }
    try
    {
        wxFileDialog dialog(this, _("Save slot data"), gameSavesPath, wxEmptyString,
                            SaveFilesWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
        {
            return false;
        }
        const std::string chosen = toNarrow(dialog.GetPath());
        const std::string path = withSaveExtension(chosen);
        if (path != chosen && !confirmReplacingFile(path))
        {
            tellOutcome(wxString::Format(_("Not saved: %s is kept as it was"),
                                         toWide(std::filesystem::path(path).filename().string())));
            return false;
        }
        return saveSlotTo(path);
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(), "Exception thrown: ", error, "\n", "while saving the slot");
        tellOutcome(wxString::Format(_("Not saved: %s"), toWide(error.what())));
    }
    return false;
}

bool MyFrame::saveSlotTo(const std::string& path)
{
    const wxString name = toWide(std::filesystem::path(path).filename().string());
    if (changedSinceKnown(path) && !confirmReplacingChangedFile(path))
    {
        tellOutcome(wxString::Format(_("Not saved: %s was changed by another program"), name));
        return false;
    }
    std::error_code ignored;
    const bool replacing = std::filesystem::exists(path, ignored);
    const bool saved =
        saveGameSlot(commandLog(), slotData.slot, path, SlotBackups(backupsFolder()));
    if (saved)
    {
        rememberFile(path);
        const std::vector<RangeWarning> unused = reportRangeWarnings();
        reportUnappliedEdits();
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
        tellOutcome(outcome);
    }
    else
    {
        tellOutcome(wxString::Format(_("Not saved: %s could not be written"), name));
    }
    updateTitle();
    return saved;
}
