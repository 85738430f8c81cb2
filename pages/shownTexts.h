#pragma once

#include <cstddef>
#include <functional>
#include <vector>
#include <wx/string.h>

class wxTextCtrl;

// What a page last showed of the current slot in each of its fields. A field
// whose text differs from it holds an edit that is not in the current slot:
// typed, or put there by a preset, and not applied yet.
//
// The page remembers a field whenever it fills it from the slot, and the open
// slot, through the page's rememberShown, whenever the slot takes the field's
// text (applying the fields, regenerating a header string).
class ShownTexts
{
public:
    // `fields` is the page's own list of fields; it must outlive this object.
    explicit ShownTexts(const std::vector<wxTextCtrl*>& fields);

    // The fields show the current slot as they are now.
    void rememberAll();
    void remember(std::size_t row);

    // Whether the field of `row` holds text that is not in the current slot. A
    // row that was never remembered counts as edited; a missing row as not.
    bool edited(std::size_t row) const;
    std::vector<std::size_t> editedRows() const;
    bool anyEdited() const;

    // Every field's text with what the page remembers of it: enough to put
    // the fields back exactly as they were, edited or not.
    struct State
    {
        std::vector<wxString> fieldTexts;
        std::vector<wxString> shownTexts;
        std::vector<bool> known;
        bool operator==(const State& other) const
        {
            return fieldTexts == other.fieldTexts && shownTexts == other.shownTexts &&
                   known == other.known;
        }
        bool operator!=(const State& other) const { return !(*this == other); }
    };
    State state() const;
    // Puts the fields back without a text event (no field counts as typed
    // in), then calls onRemembered for each row so that its marks follow.
    // Rows the page lacks, or that `state` lacks, are left alone.
    void restore(const State& state);

    // Called with the row each time a field is remembered, so that whatever
    // shows the edited state follows it without a change of text.
    std::function<void(std::size_t row)> onRemembered;

    // True while the page fills its fields from the slot (a FillingFields
    // lives): their text events are then not edits.
    bool filling() const { return fillings != 0; }

private:
    friend class FillingFields;
    int fillings = 0;
    const std::vector<wxTextCtrl*>& fields;
    std::vector<wxString> texts;
    std::vector<bool> known;
};

// Lives while a page shows a record in its fields. Each field is emptied and
// then filled, and the text events between are not edits: the page neither
// checks them (an emptied field would show its error mark for a moment, and
// the toolkit restyles a field, tens of microseconds, at each change of its
// look) nor passes them on to the window. The page then remembers its fields,
// which shows each one's final marks once, changing only what differs; the
// command that showed the record tells the window what changed.
class FillingFields
{
public:
    explicit FillingFields(ShownTexts& shown) : shown(shown) { ++shown.fillings; }
    ~FillingFields() { --shown.fillings; }
    FillingFields(const FillingFields&) = delete;
    FillingFields& operator=(const FillingFields&) = delete;

private:
    ShownTexts& shown;
};
