/*
 * Places the pages' labels and fields and provides the shared helpers that create a row, fill a
 * field, look one up and read it. Positions come from pageGrid: grid rows wrap across Columns
 * columns, while header rows stack in one column. addRow connects each field's text event to the
 * page's edit handler, gated by the ShownTexts filling count so that filling from the slot does
 * not count as an edit. existingRow and readField are how pages reach a field and read it.
 */
#include "pages/pageRows.h"

#include "pages/fieldAccessibility.h"
#include "pages/shownTexts.h"
#include "support/wideNarrow.h"

#include <stdexcept>
#include <utility>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace pageGrid
{
namespace
{
int columnOffset(std::size_t row)
{
    // For example, row 4 falls in column 4 % 3 = 1, giving an offset of 320.
    return static_cast<int>(row % Columns) * ColumnWidth;
}

int top(std::size_t row)
{
    return FirstTop + static_cast<int>(row / Columns) * LineHeight;
}
} // namespace

wxPoint labelPosition(std::size_t row)
{
    // For example, row 4's label stands at (32 + 320, 144) = (352, 144).
    return wxPoint(LabelLeft + columnOffset(row), top(row));
}

wxPoint fieldPosition(std::size_t row)
{
    return wxPoint(FieldLeft + columnOffset(row), top(row));
}

wxPoint headerLabelPosition(std::size_t row)
{
    // Header rows take one line each with no wrapping: for example, row 1 is at y = 96 + 48 = 144.
    return wxPoint(LabelLeft, FirstTop + static_cast<int>(row) * LineHeight);
}

wxPoint headerFieldPosition(std::size_t row)
{
    return wxPoint(HeaderFieldLeft, FirstTop + static_cast<int>(row) * LineHeight);
}

RowPlace gridRow(std::size_t row)
{
    return {labelPosition(row), fieldPosition(row), FieldSize};
}

RowPlace headerRow(std::size_t row)
{
    return {headerLabelPosition(row), headerFieldPosition(row), HeaderFieldSize};
}
} // namespace pageGrid

void addRow(wxWindow* panel, const std::string& label, const char* initial, const RowPlace& place,
            std::vector<wxStaticText*>& labels, std::vector<wxTextCtrl*>& fields,
            const ShownTexts& shown, std::function<void()> onEdit)
{
    labels.push_back(
        new wxStaticText(panel, wxID_ANY, toWide(label), place.label, wxDefaultSize, 0));
    auto* field = new wxTextCtrl(panel, wxID_ANY, initial, place.field, place.fieldSize, 0);
    nameFieldForScreenReaders(field, toWide(label));
    fields.push_back(field);
    // The lambda holds a reference to `shown`, so that ShownTexts must outlive the field's text
    // events.
    field->Bind(wxEVT_TEXT,
                [&shown, onEdit = std::move(onEdit)](wxCommandEvent& event)
                {
                    // Not skipped: the window does not see the filling either.
                    if (shown.filling())
                    {
                        return;
                    }
                    onEdit();
                    // Skip lets the event go on to the window's handlers after onEdit has run.
                    event.Skip();
                });
}

void clearIfNotEmpty(wxTextCtrl* textCtrl)
{
    if (textCtrl != nullptr && !textCtrl->IsEmpty())
    {
        textCtrl->Clear();
    }
}

void showFieldText(wxTextCtrl* field, const wxString& text)
{
    // When the text is already equal, returning early avoids a clear and an append, so no text
    // events are raised and the insertion point does not move.
    if (field == nullptr || field->GetValue() == text)
    {
        return;
    }
    clearIfNotEmpty(field);
    if (!text.empty())
    {
        field->AppendText(text);
    }
}

wxTextCtrl* existingRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row,
                        const std::string& rowName)
{
    // A null entry counts as missing, just like an index past the end. For example, row 5 on a
    // page of 3 fields gives "<rowName> does not exist: the page has 3 rows".
    if (row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        const std::size_t count = textCtrls.size();
        throw std::runtime_error(rowName + " does not exist: the page has " +
                                 std::to_string(count) + (count == 1 ? " row" : " rows"));
    }
    return textCtrls[row];
}

FieldText readField(const wxTextCtrl& field)
{
    return {toNarrow(field.GetValue()), field.IsEmpty()};
}
