#pragma once

#include "fields/slotVersions.h"
#include "saves/commandLog.h"
#include "slotFiles/slotReading.h"
#include "versions/versionList.h"

#include <wx/dialog.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class OpenSlot;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxDataViewListCtrl;
class wxRadioBox;
class wxKeyEvent;
class wxStaticText;

// Two versions of the open slot side by side, field by field under the pages'
// labels: the fields as shown, the slot as last applied, the file on disk,
// a backup of the slot or another slot file (the versions of a VersionList).
// A value of one version can be put into the fields, or a whole version
// restored, each as one step of the open slot's history; nothing is written
// to disk.
//
// Made when first asked for and destroyed when closed: the editor starts
// without it. Whoever holds it holds a weak reference (wxWeakRef), which the
// window's destruction clears.
class CompareWindow : public wxDialog
{
public:
    // What the window needs of the editor around it, beside the open slot.
    struct Editor
    {
        // Where failures and the two actions are told in the log.
        CommandLog log;
        // Tells an outcome in plain words on the status line.
        std::function<void(const wxString&)> tellOutcome;
        // Shows the whole record in the pages, after a version was restored.
        std::function<void()> showRecord;
        // A backup was restored: the next save keeps the file it replaces as
        // a restore's backup.
        std::function<void()> backupRestored;
        // Where "Another slot file…" looks first when no slot file is open.
        std::function<wxString()> savesFolder;
    };

    CompareWindow(wxWindow* parent, OpenSlot& slot, Editor editor);

    // The fields as shown against the file on disk (against the slot as last
    // applied when no file is open).
    void compareShownWithDisk();
    // Lists the versions again, keeping the two chosen, and reads only the
    // files that changed: after a step, a save, a version another program
    // wrote, or when the window is activated after typing in the fields.
    void refresh();
    // The same just after the open file was read by someone else (the
    // watch), as `disk` (its bytes not a slot, for that reason, when
    // `notASlot` is not empty): that read is shown, the file is not read again.
    void refresh(const SlotFile& disk, const std::string& notASlot);
    // How many times the window was refreshed (tests count them).
    unsigned refreshes() const { return refreshCount; }

    // "Use this value" on the selected row, and "Restore this version", with
    // the version chosen in `takeFrom`; both do nothing when their button is
    // greyed.
    void useValue();
    void restoreVersion();

    const Comparison& comparison() const { return compared; }
    const VersionList& versions() const { return versionList; }

    wxChoice* leftChoice = nullptr;
    wxChoice* rightChoice = nullptr;
    // Which of the two versions the buttons take from.
    wxRadioBox* takeFrom = nullptr;
    // Why a version cannot be shown; empty otherwise.
    wxStaticText* problemText = nullptr;
    // Field, left value, right value, "differs": a native GTK list, which
    // screen readers read row by row with the column names (the toolkit's
    // own report list is drawn by hand on GTK and says nothing to them). A
    // differing row is bold as well as marked in words.
    wxDataViewListCtrl* rows = nullptr;
    // Lists only the rows that differ.
    wxCheckBox* onlyDiffering = nullptr;
    // "3 fields differ.", in words.
    wxStaticText* countText = nullptr;
    wxButton* useButton = nullptr;
    wxButton* restoreButton = nullptr;
    wxButton* closeButton = nullptr;

private:
    struct Side
    {
        wxChoice* choice = nullptr;
        // The version shown; the choice shows it again after a rebuild.
        VersionEntry entry;
        VersionRead read;
    };

    // Fills both choices with the versions, then "Another slot file…".
    void listVersions();
    void selectEntry(Side& side, const VersionEntry& entry);
    void onChoice(Side& side);
    // Reads the two chosen versions, lists their rows and says how many differ.
    void compareChosen();
    void listRows();
    // The selected row, or -1.
    int selectedRow() const;
    void updateButtons();
    Side& takenSide();
    // Escape closes the window wherever the focus is in it.
    void onKey(wxKeyEvent& event);

    OpenSlot& slot;
    Editor editor;
    // refresh, with what `disk` holds when not null.
    void refreshWith(const SlotFile* disk, const std::string& notASlot);

    VersionList versionList;
    unsigned refreshCount = 0;
    Side left;
    Side right;
    Comparison compared;
    // The rows of `compared` the list shows, in its order.
    std::vector<std::size_t> listed;
    // Why the backups could not be listed, as last said in the log: said once
    // while it stays the same, again when it changes or comes back.
    std::string backupsProblemSaid;
};
