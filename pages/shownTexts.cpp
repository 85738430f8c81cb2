#include "pages/shownTexts.h"

#include <wx/textctrl.h>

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
