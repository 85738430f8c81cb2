#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <filesystem>
#include <vector>

enum class BackupSource;
class wxButton;
class wxDataViewListCtrl;
class wxWindow;

// What made a backup, in words, as the restore list and the compare window say it.
wxString backupSourceLabel(BackupSource source);

// One backup as the restore list shows it.
struct RestoreChoice
{
    std::filesystem::path backup;
    // When it was made, in local time with its offset.
    wxString time;
    // What made it: a save of the editor, of velmorra-slot, a write of the game...
    wxString source;
    // How many fields differ from what the pages show, and which.
    wxString differences;
};

// "Restore a backup": the backups of the open slot, newest first, the newest
// chosen. Enter (or a double click) takes the selected row, Escape cancels.
// A native GTK list, which screen readers read row by row with the column
// names. Modal; ShowModal() returns wxID_OK when a backup was chosen.
class RestoreBackupDialog : public wxDialog
{
public:
    // `slotName` names the slot in the title; `choices` newest first.
    RestoreBackupDialog(wxWindow* parent, const wxString& slotName,
                        std::vector<RestoreChoice> choices);

    // The selected row, or null when there is none.
    const RestoreChoice* chosen() const;
    const std::vector<RestoreChoice>& choices() const { return rows; }

    // Time, source, differences: one row per backup.
    wxDataViewListCtrl* list = nullptr;
    wxButton* restoreButton = nullptr;
    wxButton* cancelButton = nullptr;

private:
    std::vector<RestoreChoice> rows;
};
