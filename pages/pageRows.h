#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include <wx/gdicmn.h>

class wxStaticText;
class wxTextCtrl;
class wxWindow;

// What the three pages share: where their rows stand and how their fields are
// emptied and looked up.

// The three-column grid of the game objects and bag bonuses pages: row i
// stands in column i mod 3 and line i div 3.
namespace pageGrid
{
constexpr std::size_t Columns = 3;
constexpr int ColumnWidth = 320;
constexpr int FirstTop = 96;
constexpr int LineHeight = 48;
constexpr int LabelLeft = 32;
constexpr int FieldLeft = 160;
const wxSize FieldSize(128, 24);

wxPoint labelPosition(std::size_t row);
wxPoint fieldPosition(std::size_t row);

// The header page has one column of wider fields, for the header strings.
constexpr int HeaderFieldLeft = 240;
const wxSize HeaderFieldSize(384, 24);

wxPoint headerLabelPosition(std::size_t row);
wxPoint headerFieldPosition(std::size_t row);
} // namespace pageGrid

// Where a row's label and field stand, and the field's size.
struct RowPlace
{
    wxPoint label;
    wxPoint field;
    wxSize fieldSize;
};

// Creates a row on `panel`: its label and its field, which holds `initial`
// until a slot is shown; appends them to `labels` and `fields`. `onEdit` runs
// on every change of the field's text.
void addRow(wxWindow* panel, const std::string& label, const char* initial, const RowPlace& place,
            std::vector<wxStaticText*>& labels, std::vector<wxTextCtrl*>& fields,
            std::function<void()> onEdit);

// Fields receive text by appending, so they are emptied first; an empty field
// is left alone. Null entries are skipped.
void clearIfNotEmpty(wxTextCtrl* textCtrl);

// The field of `row`. A page built from fewer texts lacks its last rows; asking
// for one throws std::runtime_error "<rowName> does not exist: the page has N rows".
wxTextCtrl* existingRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row,
                        const std::string& rowName);
