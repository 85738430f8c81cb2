/*
 * Builds a modal list of backups, one row per RestoreChoice in the order given, and maps the
 * selection back to those choices. The list's row i is always rows[i], so chosen() and the Enter
 * handler turn a row index straight into an element of rows. The Restore button follows the
 * selection: it is enabled only while chosen() finds a row. Callers read chosen() after
 * ShowModal() returns wxID_OK.
 */
#include "frame/restoreBackupDialog.h"

#include "slotFiles/slotBackups.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

wxString backupSourceLabel(BackupSource source)
{
    // Unknown breaks out of the switch and shares the fallback with any value outside the listed
    // enumerators.
    switch (source)
    {
    case BackupSource::EditorSave:
        return _("Save in the editor");
    case BackupSource::ToolSave:
        return _("velmorra-slot");
    case BackupSource::GameWrite:
        return _("Written by the game");
    case BackupSource::Restore:
        return _("Restore");
    case BackupSource::Unknown:
        break;
    }
    return _("Unknown");
}

RestoreBackupDialog::RestoreBackupDialog(wxWindow* parent, const wxString& slotName,
                                         std::vector<RestoreChoice> choices)
    : wxDialog(parent, wxID_ANY, wxString::Format(_("Restore a backup of %s"), slotName),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      rows(std::move(choices))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticText(
        this, wxID_ANY,
        _("The chosen backup's values go into the fields as one step (Undo takes it back). "
          "The slot file is written only when you save, and that save keeps the current file "
          "as a backup first."));
    intro->Wrap(640);
    sizer->Add(intro, wxSizerFlags().Expand().Border());

    list = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 280),
                                  wxDV_SINGLE | wxDV_ROW_LINES);
    list->SetName(_("Backups, newest first"));
    list->AppendTextColumn(_("Made at"), wxDATAVIEW_CELL_INERT, 200);
    list->AppendTextColumn(_("Made by"), wxDATAVIEW_CELL_INERT, 170);
    list->AppendTextColumn(_("Differs from the fields as shown"), wxDATAVIEW_CELL_INERT, 360);
    // Rows are appended in the caller's order and never sorted, which keeps list row and vector
    // index equal.
    for (const RestoreChoice& row : rows)
    {
        wxVector<wxVariant> cells;
        // Cells go in column order: time, source, differences.
        for (const wxString* cell : {&row.time, &row.source, &row.differences})
        {
            cells.push_back(wxVariant(*cell));
        }
        list->AppendItem(cells);
    }
    sizer->Add(list, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    restoreButton = new wxButton(this, wxID_OK, _("&Restore"));
    cancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddStretchSpacer();
    buttons->Add(cancelButton, wxSizerFlags().Border(wxRIGHT));
    buttons->Add(restoreButton);
    sizer->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizerAndFit(sizer);

    // Enter on the default button and Escape map to wxID_OK and wxID_CANCEL, the ids ShowModal()
    // returns.
    restoreButton->SetDefault();
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_CANCEL);
    // With no backups nothing is selected and Restore starts disabled, so the button cannot be
    // pressed with chosen() null.
    if (!rows.empty())
    {
        list->SelectRow(0);
        list->EnsureVisible(list->RowToItem(0));
    }
    restoreButton->Enable(!rows.empty());
    // Deselecting a row disables Restore again, because chosen() then returns null.
    list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
               [this](wxDataViewEvent&) { restoreButton->Enable(chosen() != nullptr); });
    // Enter on a row, as a double click, takes it: the list keeps the
    // focus, and GTK's tree view gives Enter to the row, not to the dialog.
    list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
               [this](wxDataViewEvent& event)
               {
                   // An item outside the list gives a negative row, and the bounds check ignores
                   // it, so the dialog never ends on a row that is not in rows.
                   const int row = list->ItemToRow(event.GetItem());
                   if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
                   {
                       return;
                   }
                   // Selecting before EndDialog makes chosen() return the activated row, even if
                   // the selection was elsewhere.
                   list->SelectRow(static_cast<unsigned>(row));
                   EndDialog(wxID_OK);
               });
    list->SetFocus();
}

const RestoreChoice* RestoreBackupDialog::chosen() const
{
    // GetSelectedRow() is negative when nothing is selected; the size check also keeps the index
    // inside rows.
    const int row = list->GetSelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
    {
        return nullptr;
    }
    // Points into rows, so the pointer lives only as long as the dialog.
    return &rows[static_cast<std::size_t>(row)];
}
