/*
 * Builds the header strings tab and moves text between its one column of wide fields and the slot.
 * Filling goes through FieldPage's showRecord. Single-row operations reach their field through
 * fieldOf. replaceText empties a row and then appends the new string. checkTextCtrl reads a row
 * back and rejects an empty field. rememberShownIf marks a row as showing the slot only when its
 * field text equals the given string.
 */
#include "pages/headersInterface.h"

#include "fields/pageRowTable.h"
#include "pages/pageRows.h"
#include "support/wideNarrow.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

HeaderInterface::HeaderInterface(wxNotebook* notebook, const TextsBlocks& texts, PageRows when)
    : FieldPage(HeaderRowTable, {pageGrid::headerRow, "string", SIZE_MAX, false}),
      panel{new wxPanel(notebook)}
{
    addPage(notebook, panel, _("Game save headers"), texts, when);
}

void HeaderInterface::createInterface(const TextsBlocks& texts)
{
    addRows(panel, texts);
}

void HeaderInterface::setTextCtrl(const GameSlotData& slot)
{
    showRecord(slot);
}

void HeaderInterface::eraseTextCtrlContent(std::size_t row)
{
    clearIfNotEmpty(fieldOf(row));
}

void HeaderInterface::appendTextToWidget(const std::string& text, std::size_t row)
{
    wxTextCtrl* field = fieldOf(row);
    // An empty string appends nothing, so a field that was just emptied stays empty.
    if (!text.empty())
    {
        *field << toWide(text);
    }
}

void HeaderInterface::replaceText(HeaderRow row, const std::string& text)
{
    eraseTextCtrlContent(indexOf(row));
    appendTextToWidget(text, indexOf(row));
}

void HeaderInterface::checkTextCtrl(std::size_t row, const std::string& name,
                                    std::string& out) const
{
    FieldText field = readField(*fieldOf(row));
    // This tests whether the field itself is empty, not the converted text: text the narrow
    // conversion drops still passes, as an empty string.
    if (field.empty)
    {
        throw std::runtime_error(name + " is empty, data is not valid.");
    }
    out = std::move(field.text);
}

void HeaderInterface::rememberShownIf(HeaderRow row, const std::string& text)
{
    const std::size_t index = indexOf(row);
    // Bounds and null are checked here rather than through fieldOf, so a row the page lacks is
    // skipped quietly instead of throwing.
    if (index < textCtrls.size() && textCtrls[index] != nullptr &&
        readField(*textCtrls[index]).text == text)
    {
        shown.remember(index);
    }
}
