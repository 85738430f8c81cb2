#include "frame/compareWindow.h"

#include "fields/fieldVerdict.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "fields/numberRules.h"
#include "frame/myFrame.h"
#include "frame/restoreBackupDialog.h"
#include "frame/statusLine.h"
#include "pages/pageRows.h"
#include "saves/commandLog.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace
{
template <class Page> std::vector<std::string> pageLabels(const Page& page)
{
    std::vector<std::string> labels;
    for (const wxStaticText* label : page.staticTexts)
    {
        labels.push_back(label != nullptr ? toNarrow(label->GetLabel()) : std::string());
    }
    return labels;
}

} // namespace

FieldLabels labelsOf(const MyFrame& frame)
{
    return {pageLabels(frame.headerPage), pageLabels(frame.gameObjectsPage),
            pageLabels(frame.bagBonusesPage)};
}

SlotVersion fieldsAsShown(const MyFrame& frame)
{
    SlotVersion version{frame.slotData.slot, {}};
    GameSlotData& record = version.record;
    const auto unreadable = [&version](SlotPage page, std::size_t row, const wxTextCtrl& field) {
        version.unreadable.push_back({page, row, toNarrow(field.GetValue())});
    };
    const auto fieldOf = [](const std::vector<wxTextCtrl*>& fields, std::size_t row)
    { return row < fields.size() ? fields[row] : nullptr; };

    for (const HeaderRowEntry& entry : HeaderRows)
    {
        const std::size_t row = indexOf(entry.row);
        const wxTextCtrl* field = fieldOf(frame.headerPage.textCtrls, row);
        if (field == nullptr)
        {
            continue;
        }
        if (frame.headerPage.verdictOf(row).state == FieldState::Error)
        {
            unreadable(SlotPage::Header, row, *field);
            continue;
        }
        record.*entry.member = readField(*field).text;
    }
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        const std::size_t row = indexOf(entry.row);
        const wxTextCtrl* field = fieldOf(frame.gameObjectsPage.textCtrls, row);
        if (field == nullptr)
        {
            continue;
        }
        try
        {
            const FieldText text = readField(*field);
            if (text.empty)
            {
                throw std::invalid_argument("empty");
            }
            readRow(entry, text.text, record);
        }
        catch (const std::exception&)
        {
            unreadable(SlotPage::GameObjects, row, *field);
        }
    }
    for (std::size_t row = 0; row < record.bagBonuses.size(); ++row)
    {
        const wxTextCtrl* field = fieldOf(frame.bagBonusesPage.textCtrls, row);
        if (field == nullptr)
        {
            break;
        }
        try
        {
            const FieldText text = readField(*field);
            if (text.empty)
            {
                throw std::invalid_argument("empty");
            }
            record.bagBonuses[row] = readUnsigned32(text.text);
        }
        catch (const std::exception&)
        {
            unreadable(SlotPage::BagBonuses, row, *field);
        }
    }
    return version;
}

namespace
{
// The slot in `path`, through the one reader of slot files; its reason
// comes with the file's name.
GameSlotData recordOf(const std::filesystem::path& path)
{
    try
    {
        return readSlotFile(path).record;
    }
    catch (const SlotReadError& error)
    {
        throw std::runtime_error("'" + path.string() + "': " + error.what());
    }
}

wxString shownValue(const std::string& value, bool present, bool unreadable)
{
    if (!present)
    {
        return _("(absent)");
    }
    return unreadable ? wxString::Format(_("%s (does not read)"), toWide(value)) : toWide(value);
}
} // namespace

CompareWindow::CompareWindow(MyFrame& frame)
    : wxDialog(&frame, wxID_ANY, _("Compare versions of the slot"), wxDefaultPosition,
               wxSize(820, 560), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame(frame)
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
    takeFrom = new wxRadioBox(this, wxID_ANY, _("Take values from"), wxDefaultPosition,
                              wxDefaultSize, 2, sides, 1, wxRA_SPECIFY_ROWS);
    sizer->Add(takeFrom, wxSizerFlags().Border(wxLEFT | wxRIGHT));
    problemText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(problemText, wxSizerFlags().Expand().Border());

    rows = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 300),
                                  wxDV_SINGLE | wxDV_ROW_LINES);
    rows->SetName(_("Fields of the two versions"));
    nameForScreenReaders(rows, rows->GetName());
    rows->AppendTextColumn(_("Field"), wxDATAVIEW_CELL_INERT, 240);
    rows->AppendTextColumn(_("Left"), wxDATAVIEW_CELL_INERT, 230);
    rows->AppendTextColumn(_("Right"), wxDATAVIEW_CELL_INERT, 230);
    rows->AppendTextColumn(_("Differs"), wxDATAVIEW_CELL_INERT, 80);
    sizer->Add(rows, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));
    countText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(countText, wxSizerFlags().Expand().Border());

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    useButton = new wxButton(this, wxID_ANY, _("&Use this value"));
    useButton->SetToolTip(_("Put the chosen version's exact value of the selected field into "
                            "the slot and its field (one step, undone by Undo)"));
    restoreButton = new wxButton(this, wxID_ANY, _("Re&store this version"));
    restoreButton->SetToolTip(_("Show every field of the chosen version (one step); the file is "
                                "written only when you save"));
    closeButton = new wxButton(this, wxID_CLOSE, _("&Close"));
    buttons->Add(useButton, wxSizerFlags().Border(wxRIGHT));
    buttons->Add(restoreButton);
    buttons->AddStretchSpacer();
    buttons->Add(closeButton);
    sizer->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizer(sizer);
    SetEscapeId(wxID_CLOSE);

    left.choice = leftChoice;
    right.choice = rightChoice;
    leftChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { onChoice(left); });
    rightChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { onChoice(right); });
    takeFrom->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { updateButtons(); });
    rows->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) { updateButtons(); });
    // Enter (or a double click) on a row takes its value.
    rows->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent&) { useValue(); });
    useButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { useValue(); });
    restoreButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { restoreVersion(); });
    closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW,
         [this](wxCloseEvent&)
         {
             this->frame.compareWindow = nullptr;
             Destroy();
         });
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
    left.entry = {Kind::Shown, {}, {}};
    takeFrom->SetSelection(1);
    right.entry = frame.openSlot.file().known()
                      ? Entry{Kind::Disk, frame.openSlot.file().path(), {}}
                      : Entry{Kind::Applied, {}, {}};
    refresh();
}

void CompareWindow::refresh()
{
    buildEntries();
    compareChosen();
}

void CompareWindow::buildEntries()
{
    entries.clear();
    const SlotVersion now = fieldsAsShown(frame);
    std::vector<wxString> labels;
    entries.push_back({Kind::Shown, {}, "the fields as shown"});
    labels.push_back(_("The fields as shown now"));
    entries.push_back({Kind::Applied, {}, "the slot as last applied"});
    labels.push_back(_("The slot as last applied"));
    std::string backupsProblem;
    if (frame.openSlot.file().known())
    {
        const std::filesystem::path& path = frame.openSlot.file().path();
        entries.push_back({Kind::Disk, path, "the file on disk '" + path.string() + "'"});
        labels.push_back(
            wxString::Format(_("The file on disk (%s)"), toWide(path.filename().string())));
        std::vector<SlotBackup> backups;
        try
        {
            backups = SlotBackups(frame.backupsFolder()).list(path);
        }
        catch (const std::exception& error)
        {
            backupsProblem = error.what();
            if (backupsProblem != backupsProblemSaid)
            {
                reportFailure(CommandLog(*frame.logWindow, &frame.errorLog),
                              "Error: the backups of '" + path.string() + "' cannot be listed: ",
                              error, "\n");
            }
        }
        backupsProblemSaid = backupsProblem;
        for (const SlotBackup& backup : backups)
        {
            entries.push_back(
                {Kind::Backup, backup.path, "the backup '" + backup.path.string() + "'"});
            wxString differ;
            try
            {
                const auto count = static_cast<unsigned>(
                    differingFields(now, SlotVersion{recordOf(backup.path), {}}));
                differ = wxString::Format(
                    wxPLURAL("%u field differs from now", "%u fields differ from now", count),
                    count);
            }
            catch (const std::exception&)
            {
                differ = _("cannot be read");
            }
            wxString label =
                wxString::Format(_("Backup of %s (%s): %s"), toWide(localTimeText(backup.when)),
                                 backupSourceLabel(backup.source), differ);
            if (!backup.folderKnown)
            {
                label += _(" (of a slot of this name, folder unknown)");
            }
            labels.push_back(label);
        }
    }
    for (const std::filesystem::path& other : otherFiles)
    {
        entries.push_back({Kind::OtherFile, other, "the file '" + other.string() + "'"});
        labels.push_back(wxString::Format(_("Slot file %s"), toWide(other.string())));
    }
    entries.push_back({Kind::PickFile, {}, {}});
    labels.push_back(_("Another slot file…"));

    wxArrayString items;
    for (const wxString& label : labels)
    {
        items.Add(label);
    }
    for (Side* side : {&left, &right})
    {
        side->choice->Set(items);
        selectEntry(*side, side->entry);
    }
    problemText->SetLabel(
        backupsProblem.empty()
            ? wxString()
            : wxString::Format(_("The backups cannot be listed: %s"), toWide(backupsProblem)));
}

void CompareWindow::selectEntry(Side& side, const Entry& entry)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].kind == entry.kind && entries[i].path == entry.path)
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
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size())
    {
        return;
    }
    Entry entry = entries[static_cast<std::size_t>(chosen)];
    if (entry.kind == Kind::PickFile)
    {
        const std::filesystem::path folder =
            frame.openSlot.file().known() ? frame.openSlot.file().path().parent_path()
                                          : std::filesystem::path(toNarrow(frame.gameSavesPath));
        wxFileDialog dialog(this, _("Compare with a slot file"), toWide(folder.string()),
                            wxEmptyString, "*.save", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
        {
            selectEntry(side, side.entry);
            return;
        }
        const std::filesystem::path path(toNarrow(dialog.GetPath()));
        if (std::find(otherFiles.begin(), otherFiles.end(), path) == otherFiles.end())
        {
            otherFiles.push_back(path);
        }
        entry = {Kind::OtherFile, path, {}};
    }
    side.entry = entry;
    // With the fields as shown on one side, the buttons take from the other.
    Side& other = &side == &left ? right : left;
    if (side.entry.kind == Kind::Shown && other.entry.kind != Kind::Shown)
    {
        takeFrom->SetSelection(&other == &left ? 0 : 1);
    }
    else if (side.entry.kind != Kind::Shown && other.entry.kind == Kind::Shown)
    {
        takeFrom->SetSelection(&side == &left ? 0 : 1);
    }
    refresh();
}

bool CompareWindow::load(Side& side, std::string& problem) const
{
    try
    {
        switch (side.entry.kind)
        {
        case Kind::Shown:
            side.version = fieldsAsShown(frame);
            break;
        case Kind::Applied:
            side.version = {frame.slotData.slot, {}};
            break;
        case Kind::Disk:
        case Kind::Backup:
        case Kind::OtherFile:
            side.version = {recordOf(side.entry.path), {}};
            break;
        case Kind::PickFile:
            return false;
        }
    }
    catch (const std::exception& error)
    {
        problem = error.what();
        return false;
    }
    return true;
}

void CompareWindow::compareChosen()
{
    wxString problems = problemText->GetLabel();
    for (Side* side : {&left, &right})
    {
        std::string problem;
        side->loaded = load(*side, problem);
        if (!side->loaded)
        {
            if (!problems.empty())
            {
                problems += "\n";
            }
            problems += wxString::Format(_("%s cannot be compared: %s"),
                                         side->choice->GetStringSelection(), toWide(problem));
        }
    }
    problemText->SetLabel(problems);
    if (left.loaded && right.loaded)
    {
        compared = compareVersions(left.version, right.version, labelsOf(frame));
    }
    else
    {
        compared = {};
    }
    listRows();
    updateButtons();
    Layout();
}

int CompareWindow::selectedRow() const
{
    return rows->GetSelectedRow();
}

void CompareWindow::listRows()
{
    const int selected = selectedRow();
    rows->DeleteAllItems();
    for (const ComparedRow& row : compared.rows)
    {
        wxVector<wxVariant> cells;
        cells.push_back(toWide(row.label));
        cells.push_back(shownValue(row.field.left, row.field.leftPresent, row.leftUnreadable));
        cells.push_back(shownValue(row.field.right, row.field.rightPresent, row.rightUnreadable));
        // In words, so that it does not rest on a colour.
        cells.push_back(row.field.differs ? _("differs") : wxString());
        rows->AppendItem(cells);
    }
    if (selected >= 0 && selected < rows->GetItemCount())
    {
        rows->SelectRow(static_cast<unsigned>(selected));
    }
    if (!left.loaded || !right.loaded)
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
    return takeFrom->GetSelection() == 0 ? left : right;
}

void CompareWindow::updateButtons()
{
    const Side& side = takenSide();
    // The fields as shown are what both buttons would put into the fields.
    const bool usable = side.loaded && side.entry.kind != Kind::Shown;
    restoreButton->Enable(usable);
    const int item = selectedRow();
    bool rowUsable = false;
    if (usable && item >= 0 && static_cast<std::size_t>(item) < compared.rows.size())
    {
        const ComparedRow& row = compared.rows[static_cast<std::size_t>(item)];
        rowUsable = &side == &left ? row.field.leftPresent : row.field.rightPresent;
    }
    useButton->Enable(rowUsable);
}

void CompareWindow::useValue()
{
    updateButtons();
    if (!useButton->IsEnabled())
    {
        return;
    }
    const Side& side = takenSide();
    const bool fromLeft = &side == &left;
    const int item = selectedRow();
    // Copies: the step refreshes the window, which lists the rows again.
    const ComparedRow row = compared.rows[static_cast<std::size_t>(item)];
    const GameSlotData from = side.version.record;
    const std::string logName = side.entry.logName;
    const std::string value = fromLeft ? row.field.left : row.field.right;
    const FieldDifference& field = row.field;
    try
    {
        frame.openSlot.change(
            toNarrow(_("Use this value")),
            [&](GameSlotData& slot)
            {
                // The slot takes the version's exact value, and the field that
                // shows it shows it unedited: reading the shown text back would
                // round a ball speed to six decimals.
                takeField(field, from, slot);
                const auto show = [&](auto& page, const std::string& text)
                {
                    if (field.row < page.textCtrls.size() && page.textCtrls[field.row] != nullptr)
                    {
                        page.textCtrls[field.row]->SetValue(toWide(text));
                        page.rememberShown(field.row);
                    }
                };
                if (field.page == SlotPage::Header && field.row < HeaderRows.size())
                {
                    show(frame.headerPage, slot.*HeaderRows[field.row].member);
                }
                else if (field.page == SlotPage::GameObjects && field.row < GameObjectRows.size())
                {
                    show(frame.gameObjectsPage, showRow(GameObjectRows[field.row], slot));
                }
                else if (field.page == SlotPage::BagBonuses && field.row < slot.bagBonuses.size())
                {
                    show(frame.bagBonusesPage, value);
                }
            });
    }
    catch (const std::exception& error)
    {
        reportFailure(CommandLog(*frame.logWindow, &frame.errorLog),
                      "Error: '" + row.label + "' cannot take its value from " + logName + ": ",
                      error, "\n");
        frame.tellOutcome(
            wxString::Format(_("%s cannot take that value; the log says why"), toWide(row.label)));
        return;
    }
    *frame.logWindow << toWide("'" + row.label + "' of the slot is now " + value + ", from " +
                               logName + "; the file is written when you save.\n");
    frame.tellOutcome(wxString::Format(_("%s is now %s; the file is written when you save"),
                                       toWide(row.label), toWide(value)));
}

void CompareWindow::restoreVersion()
{
    updateButtons();
    if (!restoreButton->IsEnabled())
    {
        return;
    }
    const Side& side = takenSide();
    const GameSlotData from = side.version.record;
    const std::string logName = side.entry.logName;
    frame.openSlot.change(toNarrow(_("Restore this version")),
                          [&](GameSlotData& slot)
                          {
                              slot = from;
                              frame.setWidgetsWithLoadedSlot();
                          });
    if (side.entry.kind == Kind::Backup)
    {
        frame.restorePending = true;
    }
    *frame.logWindow << toWide("The fields and the slot now hold " + logName +
                               "; the file is written when you save.\n");
    frame.tellOutcome(_(
        "The fields and the slot now hold the chosen version; the file is written when you save"));
}

void MyFrame::openCompareWindow()
{
    if (compareWindow == nullptr)
    {
        compareWindow = new CompareWindow(*this);
    }
    else
    {
        compareWindow->compareShownWithDisk();
    }
    compareWindow->Show();
    compareWindow->Raise();
}

void MyFrame::refreshCompareWindow()
{
    if (compareWindow != nullptr)
    {
        compareWindow->refresh();
    }
}
