#pragma once

#include "fields/fieldVerdict.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class ShownTexts;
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

namespace pageGrid
{
// A row of the three-column grid, and of the header page's column.
RowPlace gridRow(std::size_t row);
RowPlace headerRow(std::size_t row);
} // namespace pageGrid

// Creates a row on `panel`: its label and its field, which holds `initial`
// until a slot is shown; appends them to `labels` and `fields`. `onEdit` runs
// on every change of the field's text, except while the page's `shown` is
// filling the fields (see FillingFields), when the change also stays with the field.
void addRow(wxWindow* panel, const std::string& label, const char* initial, const RowPlace& place,
            std::vector<wxStaticText*>& labels, std::vector<wxTextCtrl*>& fields,
            const ShownTexts& shown, std::function<void()> onEdit);

// Fields receive text by appending, so they are emptied first; an empty field
// is left alone. Null entries are skipped.
void clearIfNotEmpty(wxTextCtrl* textCtrl);

// Shows `text` in `field` as the pages fill a field from the slot: emptied,
// then `text` appended. A field that already shows exactly `text` is left
// alone, its insertion point too: the toolkit lays the field out again at
// each change of its text. A null field is skipped.
void showFieldText(wxTextCtrl* field, const wxString& text);

// The field of `row`. A page built from fewer texts lacks its last rows; asking
// for one throws std::runtime_error "<rowName> does not exist: the page has N rows".
wxTextCtrl* existingRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row,
                        const std::string& rowName);

// What checking a field (as it is typed) and applying the fields both read
// from it: its text, converted to a narrow string, and whether the field
// itself is empty. Text the conversion cannot represent arrives as an empty
// string from a field that is not empty.
struct FieldText
{
    std::string text;
    bool empty = true;
};

FieldText readField(const wxTextCtrl& field);

// How far applying the fields gets on a page: checkTextCtrl reads its rows in
// order and stops at the first that does not read (or that the page lacks),
// having stored the `count` rows before it; `complete` when it read them all.
struct StoredRows
{
    std::size_t count = 0;
    bool complete = true;
};
