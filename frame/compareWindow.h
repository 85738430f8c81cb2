#pragma once

#include "fields/slotVersions.h"

#include <wx/dialog.h>

#include <filesystem>
#include <string>
#include <vector>

class MyFrame;
class wxButton;
class wxChoice;
class wxDataViewListCtrl;
class wxRadioBox;
class wxStaticText;

// The labels of the frame's pages, as the compare window and the restore
// list name the fields.
FieldLabels labelsOf(const MyFrame& frame);
// The record with every field of the pages that reads put into it; a field
// that does not read is kept as its text. Each field is read alone, so one
// that does not read leaves the others of its page their values.
SlotVersion fieldsAsShown(const MyFrame& frame);

// Two versions of the open slot side by side, field by field under the pages'
// labels: the fields as shown, the slot as last applied, the file on disk,
// a backup of the slot or another slot file. A value of one version can be
// put into the fields, or a whole version restored, each as one step of the
// history; nothing is written to disk.
//
// Made when first asked for and destroyed when closed: the editor starts
// without it.
class CompareWindow : public wxDialog
{
public:
    explicit CompareWindow(MyFrame& frame);

    // The fields as shown against the file on disk (against the slot as last
    // applied when no file is open).
    void compareShownWithDisk();
    // Reads the versions and the backups again, keeping the two chosen: after
    // a step, a save, a version another program wrote, or when the window is
    // activated after typing in the fields.
    void refresh();

    // "Use this value" on the selected row, and "Restore this version", with
    // the version chosen in `takeFrom`; both do nothing when their button is
    // greyed.
    void useValue();
    void restoreVersion();

    const Comparison& comparison() const { return compared; }

    wxChoice* leftChoice = nullptr;
    wxChoice* rightChoice = nullptr;
    // Which of the two versions the buttons take from.
    wxRadioBox* takeFrom = nullptr;
    // Why a version cannot be shown; empty otherwise.
    wxStaticText* problemText = nullptr;
    // Field, left value, right value, "differs": a native GTK list, which
    // screen readers read row by row with the column names (the toolkit's
    // own report list is drawn by hand on GTK and says nothing to them).
    wxDataViewListCtrl* rows = nullptr;
    // "3 fields differ.", in words.
    wxStaticText* countText = nullptr;
    wxButton* useButton = nullptr;
    wxButton* restoreButton = nullptr;
    wxButton* closeButton = nullptr;

private:
    enum class Kind
    {
        Shown,
        Applied,
        Disk,
        Backup,
        OtherFile,
        // "Another slot file…": asks for one, which becomes an OtherFile entry.
        PickFile,
    };
    struct Entry
    {
        Kind kind;
        std::filesystem::path path;
        // How the log names it: "the file on disk '<path>'".
        std::string logName;
    };
    struct Side
    {
        wxChoice* choice = nullptr;
        // The entry shown; the choice shows it again after a rebuild.
        Entry entry{Kind::Shown, {}, {}};
        SlotVersion version;
        bool loaded = false;
    };

    // The entries of both choices, in order: shown, applied, disk, the
    // backups newest first, the other files, "Another slot file…".
    void buildEntries();
    void selectEntry(Side& side, const Entry& entry);
    void onChoice(Side& side);
    // Reads the two chosen versions, lists their rows and says how many differ.
    void compareChosen();
    bool load(Side& side, std::string& problem) const;
    void listRows();
    // The selected row, or -1.
    int selectedRow() const;
    void updateButtons();
    Side& takenSide();

    MyFrame& frame;
    std::vector<Entry> entries;
    std::vector<std::filesystem::path> otherFiles;
    Side left;
    Side right;
    Comparison compared;
    // Why the backups could not be listed, as last said in the log: said once
    // while it stays the same, again when it changes or comes back.
    std::string backupsProblemSaid;
};
