/*
 * Puts two versions of the open slot side by side (the fields as shown, the slot as last applied,
 * the file on disk, backups or another slot file), lists their fields with the differing ones
 * marked, and can copy one value or a whole version into the slot. The window's VersionList
 * gathers and reads the versions from the OpenSlot. A refresh runs in a fixed order: the list is
 * updated, listVersions refills both choices, compareChosen reads each side and builds the
 * Comparison, listRows fills the list from it, and updateButtons enables the actions. Each Side
 * keeps its control, its chosen entry and its last read result, and `listed` maps each shown list
 * item back to its index in compared.rows. The window refreshes whenever it is activated, so edits
 * made meanwhile in the fields show up on return.
 */
#include "frame/compareWindow.h"

#include "frame/openSlot.h"
#include "frame/restoreBackupDialog.h"
#include "frame/runCommand.h"
#include "frame/statusLine.h"
#include "support/wideNarrow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <exception>
#include <utility>

namespace
{
// An absent value reads "(absent)" even when it is also marked unreadable; an unreadable one is
// still shown, with a note after it.
wxString shownValue(const std::string& value, bool present, bool unreadable)
{
    if (!present)
    {
        return _("(absent)");
    }
    return unreadable ? wxString::Format(_("%s (does not read)"), toWide(value)) : toWide(value);
}

// The list's rows, a differing one bold: a mark that rests neither on a colour
// nor on the "differs" column alone. Bold is the native renderer's own
// attribute, so the text stays what screen readers read.
class ComparedRowsStore : public wxDataViewListStore
{
public:
    // One flag per listed item, in list order; listRows appends to it in step with AppendItem.
    std::vector<bool> differing;

    // Returns true only when it set bold; other items, and any beyond the flags, get the base
    // store's attributes.
    bool GetAttrByRow(unsigned row, unsigned column, wxDataViewItemAttr& attr) const override
    {
        if (row < differing.size() && differing[row])
        {
            attr.SetBold(true);
            return true;
        }
        return wxDataViewListStore::GetAttrByRow(row, column, attr);
    }
};

// The choice's words for a version. A backup's name says how many fields
// differ from the fields as shown.
wxString choiceLabel(VersionList& versions, const VersionEntry& entry)
{
    // The four other kinds have fixed words or name their file; only a backup falls through to the
    // count of differing fields.
    switch (entry.kind)
    {
    case VersionKind::Shown:
        return _("The fields as shown now");
    case VersionKind::Applied:
        return _("The slot as last applied");
    case VersionKind::Disk:
        return wxString::Format(_("The file on disk (%s)"), toWide(entry.path.filename().string()));
    case VersionKind::OtherFile:
        return wxString::Format(_("Slot file %s"), toWide(entry.path.string()));
    case VersionKind::Backup:
        break;
    }
    // No count leaves "cannot be read"; a count of 3 gives "3 fields differ from now" through the
    // plural form.
    const std::optional<std::size_t> differing = versions.differingFromShown(entry);
    wxString differ = _("cannot be read");
    if (differing)
    {
        const auto count = static_cast<unsigned>(*differing);
        differ = wxString::Format(
            wxPLURAL("%u field differs from now", "%u fields differ from now", count), count);
    }
    wxString label =
        wxString::Format(_("Backup of %s (%s): %s"), toWide(localTimeText(entry.backup.when)),
                         backupSourceLabel(entry.backup.source), differ);
    // The backup was matched by the slot's name alone.
    if (!entry.backup.folderKnown)
    {
        label += _(" (of a slot of this name, folder unknown)");
    }
    return label;
}
} // namespace

CompareWindow::CompareWindow(wxWindow* parent, OpenSlot& slot, Editor editor)
    : wxDialog(parent, wxID_ANY, _("Compare versions of the slot"), wxDefaultPosition,
               wxSize(820, 560), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      slot(slot), editor(std::move(editor)), versionList(slot.backupsFolder())
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* choices = new wxFlexGridSizer(2, wxSize(8, 4));
    choices->AddGrowableCol(1);
    choices->Add(new wxStaticText(this, wxID_ANY, _("&Left:")), wxSizerFlags().CenterVertical());
    leftChoice = new wxChoice(this, wxID_ANY);
    leftChoice->SetName(_("Left version"));
    choices->Add(leftChoice, wxSizerFlags().Expand());
    choices->Add(new wxStaticText(this, wxID_ANY, _("&Right:")), wxSizerFlags().CenterVertical());
    rightChoice = new wxChoice(this, wxID_ANY);
    rightChoice->SetName(_("Right version"));
    choices->Add(rightChoice, wxSizerFlags().Expand());
    sizer->Add(choices, wxSizerFlags().Expand().Border());

    const wxString sides[] = {_("L&eft"), _("Ri&ght")};
    // Two items in one row: index 0 is left and 1 is right, as takenSide and onChoice expect.
    takeFrom = new wxRadioBox(this, wxID_ANY, _("Take values from"), wxDefaultPosition,
                              wxDefaultSize, 2, sides, 1, wxRA_SPECIFY_ROWS);
    sizer->Add(takeFrom, wxSizerFlags().Border(wxLEFT | wxRIGHT));
    problemText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(problemText, wxSizerFlags().Expand().Border());

    rows = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 300),
                                  wxDV_SINGLE | wxDV_ROW_LINES);
    // The control takes its own reference to the model, so dropping ours leaves the store owned by
    // the control.
    auto* store = new ComparedRowsStore;
    rows->AssociateModel(store);
    store->DecRef();
    rows->SetName(_("Fields of the two versions"));
    nameForScreenReaders(rows, rows->GetName());
    rows->AppendTextColumn(_("Field"), wxDATAVIEW_CELL_INERT, 240);
    rows->AppendTextColumn(_("Left"), wxDATAVIEW_CELL_INERT, 230);
    rows->AppendTextColumn(_("Right"), wxDATAVIEW_CELL_INERT, 230);
    rows->AppendTextColumn(_("Differs"), wxDATAVIEW_CELL_INERT, 80);
    sizer->Add(rows, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));
    onlyDiffering = new wxCheckBox(this, wxID_ANY, _("Only the fields that &differ"));
    sizer->Add(onlyDiffering, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP));
    countText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(countText, wxSizerFlags().Expand().Border());

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    useButton = new wxButton(this, wxID_ANY, _("&Use this value"));
    useButton->SetToolTip(_("Put the chosen version's exact value of the selected field into "
                            "the slot and its field (one step, undone by Undo)"));
    restoreButton = new wxButton(this, wxID_ANY, _("Re&store the right version"));
    restoreButton->SetToolTip(_("Show every field of the chosen version (one step); the file is "
                                "written only when you save"));
    closeButton = new wxButton(this, wxID_CLOSE, _("&Close"));
    buttons->Add(useButton, wxSizerFlags().Border(wxRIGHT));
    buttons->Add(restoreButton);
    buttons->AddStretchSpacer();
    buttons->Add(closeButton);
    sizer->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizer(sizer);
    // Escape is also caught in onKey, so that it closes with no modifier held.
    SetEscapeId(wxID_CLOSE);

    // Both sides need their control before compareShownWithDisk, whose refresh fills and selects
    // through it.
    left.choice = leftChoice;
    right.choice = rightChoice;
    leftChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { onChoice(left); });
    rightChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { onChoice(right); });
    takeFrom->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { updateButtons(); });
    onlyDiffering->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { listRows(); });
    Bind(wxEVT_CHAR_HOOK, &CompareWindow::onKey, this);
    rows->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) { updateButtons(); });
    // Enter (or a double click) on a row takes its value.
    rows->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent&) { useValue(); });
    useButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { useValue(); });
    restoreButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { restoreVersion(); });
    closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // Closing destroys the window rather than hiding it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Typing in the fields is no step: the window catches up when it comes back.
    Bind(wxEVT_ACTIVATE,
         [this](wxActivateEvent& event)
         {
             event.Skip();
             if (event.GetActive())
             {
                 refresh();
             }
         });
    compareShownWithDisk();
    rows->SetFocus();
}

void CompareWindow::compareShownWithDisk()
{
    // Left is always the fields as shown; right is the file on disk when one is known, else the
    // slot as last applied, and the buttons take from the right.
    left.entry = {VersionKind::Shown, {}, {}};
    takeFrom->SetSelection(1);
    right.entry = slot.file().known() ? VersionEntry{VersionKind::Disk, slot.file().path(), {}}
                                      : VersionEntry{VersionKind::Applied, {}, {}};
    refresh();
}

void CompareWindow::refresh()
{
    refreshWith(nullptr, {});
}

void CompareWindow::refresh(const SlotFile& disk, const std::string& notASlot)
{
    refreshWith(&disk, notASlot);
}

void CompareWindow::refreshWith(const SlotFile* disk, const std::string& notASlot)
{
    ++refreshCount;
    // The path is empty when the slot has no known file.
    versionList.update(slot.asShown(), slot.record(),
                       slot.file().known() ? slot.file().path() : std::filesystem::path());
    // Only the overload given freshly read disk content passes it on, and only for a known file.
    if (disk != nullptr && slot.file().known())
    {
        versionList.justRead(slot.file().path(), *disk, notASlot);
    }
    listVersions();
    compareChosen();
}

void CompareWindow::listVersions()
{
    const std::string& backupsProblem = versionList.backupsProblem();
    // Each distinct problem is logged once; an empty problem clears the memory, so the same
    // problem coming back is logged again.
    if (!backupsProblem.empty() && backupsProblem != backupsProblemSaid)
    {
        reportFailure(editor.log,
                      "Error: the backups of '" + slot.file().path().string() +
                          "' cannot be listed: ",
                      std::runtime_error(backupsProblem), "\n");
    }
    backupsProblemSaid = backupsProblem;

    wxArrayString items;
    for (const VersionEntry& entry : versionList.entries())
    {
        items.Add(choiceLabel(versionList, entry));
    }
    // Always the last item, at index entries().size(), which onChoice treats as the request for
    // another file.
    items.Add(_("Another slot file…"));
    for (Side* side : {&left, &right})
    {
        // Words changed in place: a choice filled anew loses the keyboard focus.
        if (side->choice->GetCount() == items.size())
        {
            for (unsigned i = 0; i < items.size(); ++i)
            {
                if (side->choice->GetString(i) != items[i])
                {
                    side->choice->SetString(i, items[i]);
                }
            }
        }
        else
        {
            // A different count means entries were added or removed, so the words are set anew.
            side->choice->Set(items);
        }
        // The entries may have moved, so each side finds its version again by identity, not by
        // index.
        selectEntry(*side, side->entry);
    }
    problemText->SetLabel(
        backupsProblem.empty()
            ? wxString()
            : wxString::Format(_("The backups cannot be listed: %s"), toWide(backupsProblem)));
}

// The side takes the list's copy of the matched entry, so it carries the list's current details.
void CompareWindow::selectEntry(Side& side, const VersionEntry& entry)
{
    const std::vector<VersionEntry>& entries = versionList.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].sameVersion(entry))
        {
            side.entry = entries[i];
            side.choice->SetSelection(static_cast<int>(i));
            return;
        }
    }
    // A version that is gone (a backup removed, the file closed): the fields as shown.
    side.entry = entries.front();
    side.choice->SetSelection(0);
}

void CompareWindow::onChoice(Side& side)
{
    const int chosen = side.choice->GetSelection();
    const std::vector<VersionEntry>& entries = versionList.entries();
    // An index equal to the count of entries is the "Another slot file…" item; anything past it is
    // ignored.
    if (chosen < 0 || static_cast<std::size_t>(chosen) > entries.size())
    {
        return;
    }
    if (static_cast<std::size_t>(chosen) == entries.size())
    {
        // "Another slot file…": asks for one, which is listed from then on.
        const std::filesystem::path folder =
            slot.file().known() ? slot.file().path().parent_path()
                                : std::filesystem::path(toNarrow(
                                      editor.savesFolder ? editor.savesFolder() : wxString()));
        wxFileDialog dialog(this, _("Compare with a slot file"), toWide(folder.string()),
                            wxEmptyString, "*.save", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
        {
            // Cancelling puts the choice back on the side's previous version.
            selectEntry(side, side.entry);
            return;
        }
        const std::filesystem::path path(toNarrow(dialog.GetPath()));
        // Listed from now on, so the refresh's selectEntry finds this entry in both choices.
        versionList.addOtherFile(path);
        side.entry = {VersionKind::OtherFile, path, {}};
    }
    else
    {
        side.entry = entries[static_cast<std::size_t>(chosen)];
    }
    // With the fields as shown on one side, the buttons take from the other.
    const Side& other = &side == &left ? right : left;
    const bool sideShown = side.entry.kind == VersionKind::Shown;
    const bool otherShown = other.entry.kind == VersionKind::Shown;
    // Only when exactly one side shows the fields: with the left as shown and a backup chosen on
    // the right, the radio box moves to the right; with both or neither as shown it stays as the
    // user set it.
    if (sideShown != otherShown)
    {
        const Side& taken = sideShown ? other : side;
        takeFrom->SetSelection(&taken == &left ? 0 : 1);
    }
    refresh();
    // The keyboard stays where the choice was made.
    side.choice->SetFocus();
}

void CompareWindow::onKey(wxKeyEvent& event)
{
    // Only a plain Escape closes; every other key goes on to its handlers.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
    {
        Close();
        return;
    }
    event.Skip();
}

void CompareWindow::compareChosen()
{
    // Starts from the backups problem listVersions just set, so this must follow listVersions or
    // side problems would pile up across refreshes.
    wxString problems = problemText->GetLabel();
    for (Side* side : {&left, &right})
    {
        side->read = versionList.read(side->entry);
        if (!side->read.read)
        {
            if (!problems.empty())
            {
                problems += "\n";
            }
            problems +=
                wxString::Format(_("%s cannot be compared: %s"), side->choice->GetStringSelection(),
                                 toWide(side->read.problem));
        }
    }
    problemText->SetLabel(problems);
    // An unreadable side gives an empty comparison: no rows and no count.
    compared = left.read.read && right.read.read
                   ? compareVersions(left.read.version, right.read.version, slot.labels())
                   : Comparison{};
    listRows();
    updateButtons();
    Layout();
}

int CompareWindow::selectedRow() const
{
    // The list item mapped through `listed` to its index in compared.rows, or -1 when nothing is
    // selected or the item is out of range.
    const int item = rows->GetSelectedRow();
    return item >= 0 && static_cast<std::size_t>(item) < listed.size()
               ? static_cast<int>(listed[static_cast<std::size_t>(item)])
               : -1;
}

void CompareWindow::listRows()
{
    // Remembered before the list is cleared, so the same field is selected again if it is still
    // listed; with "only the fields that differ" on, a field that now matches is not.
    const int selected = selectedRow();
    rows->DeleteAllItems();
    listed.clear();
    // The store is the ComparedRowsStore the constructor associated.
    auto* store = static_cast<ComparedRowsStore*>(rows->GetStore());
    store->differing.clear();
    for (std::size_t index = 0; index < compared.rows.size(); ++index)
    {
        const ComparedRow& row = compared.rows[index];
        if (onlyDiffering->GetValue() && !row.field.differs)
        {
            continue;
        }
        wxVector<wxVariant> cells;
        cells.push_back(slot.shownName(row.field));
        cells.push_back(shownValue(row.field.left, row.field.leftPresent, row.leftUnreadable));
        cells.push_back(shownValue(row.field.right, row.field.rightPresent, row.rightUnreadable));
        // In words, so that it does not rest on a colour.
        cells.push_back(row.field.differs ? _("differs") : wxString());
        listed.push_back(index);
        store->differing.push_back(row.field.differs);
        rows->AppendItem(cells);
    }
    for (std::size_t item = 0; item < listed.size(); ++item)
    {
        if (static_cast<int>(listed[item]) == selected)
        {
            rows->SelectRow(static_cast<unsigned>(item));
        }
    }
    // Without both sides read, the differing count means nothing.
    if (!left.read.read || !right.read.read)
    {
        countText->SetLabel(_("Nothing is compared."));
        return;
    }
    const auto count = static_cast<unsigned>(compared.differing);
    countText->SetLabel(
        count == 0
            ? _("No field differs.")
            : wxString::Format(wxPLURAL("%u field differs.", "%u fields differ.", count), count));
}

CompareWindow::Side& CompareWindow::takenSide()
{
    // Selection 0 is the left item of the radio box.
    return takeFrom->GetSelection() == 0 ? left : right;
}

void CompareWindow::updateButtons()
{
    const Side& side = takenSide();
    // The button says which side it restores.
    restoreButton->SetLabel(&side == &left ? _("Re&store the left version")
                                           : _("Re&store the right version"));
    // The fields as shown are what both buttons would put into the fields.
    const bool usable = side.read.read && side.entry.kind != VersionKind::Shown;
    restoreButton->Enable(usable);
    const int item = selectedRow();
    bool rowUsable = false;
    // A field absent from the taken side has no value to use.
    if (usable && item >= 0 && static_cast<std::size_t>(item) < compared.rows.size())
    {
        const ComparedRow& row = compared.rows[static_cast<std::size_t>(item)];
        rowUsable = &side == &left ? row.field.leftPresent : row.field.rightPresent;
    }
    useButton->Enable(rowUsable);
}

void CompareWindow::useValue()
{
    // Enter or a double click on a row comes here directly, so the buttons' state is worked out
    // anew before acting.
    updateButtons();
    if (!useButton->IsEnabled())
    {
        return;
    }
    const Side& side = takenSide();
    const bool fromLeft = &side == &left;
    // Copies: the step refreshes the window, which lists the rows again.
    const ComparedRow row = compared.rows[static_cast<std::size_t>(selectedRow())];
    const GameSlotData from = side.read.version.record;
    const std::string logName = side.entry.logName();
    const std::string value = fromLeft ? row.field.left : row.field.right;
    const FieldDifference& field = row.field;
    // False when the command stopped on a failure, already reported; then nothing more is logged
    // or told.
    const bool taken = runCommand(
        editor.log, editor.tellOutcome,
        {"Error: '" + row.label + "' cannot take its value from " + logName + ": ", "\n", "",
         [&](const std::exception&)
         {
             return wxString::Format(_("%s cannot take that value; the log says why"),
                                     slot.shownName(row.field));
         }},
        [&]
        {
            // One named change, so Undo takes back the value and the field's text together.
            slot.change(toNarrow(_("Use this value")),
                        [&](GameSlotData& record)
                        {
                            // The slot takes the version's exact value, and the field
                            // that shows it shows it unedited: reading the shown text
                            // back would round a ball speed to six decimals.
                            takeField(field, from, record);
                            slot.showField(field.page, field.row, value);
                        });
        });
    if (!taken)
    {
        return;
    }
    editor.log.window << toWide("'" + row.label + "' of the slot is now " + value + ", from " +
                                logName + "; the file is written when you save.\n");
    editor.tellOutcome(wxString::Format(_("%s is now %s; the file is written when you save"),
                                        slot.shownName(row.field), toWide(value)));
}

void CompareWindow::restoreVersion()
{
    // Reached only from the button, but the state is checked again as in useValue.
    updateButtons();
    if (!restoreButton->IsEnabled())
    {
        return;
    }
    const Side& side = takenSide();
    const GameSlotData from = side.read.version.record;
    const std::string logName = side.entry.logName();
    const bool backup = side.entry.kind == VersionKind::Backup;
    // The whole record is replaced and every field shown again, as one named step.
    slot.change(toNarrow(_("Restore this version")),
                [&](GameSlotData& record)
                {
                    record = from;
                    editor.showRecord();
                });
    // Only restoring a backup tells the editor a backup was restored.
    if (backup)
    {
        editor.backupRestored();
    }
    editor.log.window << toWide("The fields and the slot now hold " + logName +
                                "; the file is written when you save.\n");
    editor.tellOutcome(_(
        "The fields and the slot now hold the chosen version; the file is written when you save"));
}
