/*
 * Keeps, for each row, the text the page last filled from the slot and whether that text was
 * recorded, and compares it with the live field to find edits. It refers to the page's own field
 * vector, so its storage grows to that vector's size in remember and restore. Both remember and
 * restore call onRemembered, so marks follow without a text event. state and restore capture and
 * put back the field texts together with these records.
 */
#include "pages/shownTexts.h"

#include <wx/textctrl.h>

#include <algorithm>

ShownTexts::ShownTexts(const std::vector<wxTextCtrl*>& fields) : fields(fields) {}

void ShownTexts::rememberAll()
{
    for (std::size_t row = 0; row < fields.size(); ++row)
    {
        remember(row);
    }
}

void ShownTexts::remember(std::size_t row)
{
    if (row >= fields.size() || fields[row] == nullptr)
    {
        return;
    }
    // Storage is sized only when first needed, because the field vector can grow after
    // construction; new entries start as not known.
    if (texts.size() < fields.size())
    {
        texts.resize(fields.size());
        known.resize(fields.size(), false);
    }
    texts[row] = fields[row]->GetValue();
    known[row] = true;
    if (onRemembered)
    {
        onRemembered(row);
    }
}

bool ShownTexts::edited(std::size_t row) const
{
    if (row >= fields.size() || fields[row] == nullptr)
    {
        return false;
    }
    // A row beyond `known` or not known was never remembered, so it counts as edited.
    return row >= known.size() || !known[row] || fields[row]->GetValue() != texts[row];
}

std::vector<std::size_t> ShownTexts::editedRows() const
{
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < fields.size(); ++row)
    {
        if (edited(row))
        {
            rows.push_back(row);
        }
    }
    return rows;
}

bool ShownTexts::anyEdited() const
{
    for (std::size_t row = 0; row < fields.size(); ++row)
    {
        if (edited(row))
        {
            return true;
        }
    }
    return false;
}

ShownTexts::State ShownTexts::state() const
{
    State now;
    now.fieldTexts.reserve(fields.size());
    for (const wxTextCtrl* field : fields)
    {
        now.fieldTexts.push_back(field != nullptr ? field->GetValue() : wxString());
    }
    now.shownTexts = texts;
    now.known = known;
    // Both vectors are padded to the field count, so two states of the same page compare member by
    // member.
    now.shownTexts.resize(fields.size());
    now.known.resize(fields.size(), false);
    return now;
}

void ShownTexts::restore(const State& state)
{
    // Only rows present in both the page and the snapshot get their field text put back.
    const std::size_t rows = std::min(fields.size(), state.fieldTexts.size());
    texts = state.shownTexts;
    known = state.known;
    texts.resize(fields.size());
    known.resize(fields.size(), false);
    for (std::size_t row = 0; row < rows; ++row)
    {
        if (fields[row] != nullptr && fields[row]->GetValue() != state.fieldTexts[row])
        {
            // ChangeValue sends no wxEVT_TEXT, so addRow's onEdit does not run for restored text.
            fields[row]->ChangeValue(state.fieldTexts[row]);
        }
    }
    if (onRemembered)
    {
        for (std::size_t row = 0; row < fields.size(); ++row)
        {
            if (fields[row] != nullptr)
            {
                // Every existing row is notified, not only those whose text changed, because the
                // remembered records were replaced as well.
                onRemembered(row);
            }
        }
    }
}
