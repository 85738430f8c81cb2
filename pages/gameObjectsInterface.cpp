/*
 * Builds the game objects tab on a new panel of the notebook and fills, empties and writes its
 * fields through the FieldPage helpers, which own the row fields. The constructor passes the row
 * table and the grid placement to FieldPage, then passes `when` to addPage; createInterface lays
 * the rows out with addRows. Writes that name a row go through indexOf to its numeric index, and
 * both the unsigned and int values end up in the same text field. Range warnings are judged either
 * from what the fields now read or from the values a given slot would show.
 */
#include "pages/gameObjectsInterface.h"

#include "fields/fieldVerdict.h"
#include "fields/pageRowTable.h"
#include "pages/pageRows.h"

#include <string>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

GameObjectsInterface::GameObjectsInterface(wxNotebook* notebook, const TextsBlocks& texts,
                                           PageRows when)
    : FieldPage(GameObjectRowTable, {pageGrid::gridRow, "0", GameObjectRowCount, false}),
      panel{new wxPanel(notebook)}
{
    addPage(notebook, panel, _("Game objects"), texts, when);
}

void GameObjectsInterface::createInterface(const TextsBlocks& texts)
{
    addRows(panel, texts);
}

void GameObjectsInterface::eraseTextCtrlContent()
{
    eraseFields();
}

void GameObjectsInterface::setTextCtrlData(const GameSlotData& slot)
{
    showRecord(slot);
}

void GameObjectsInterface::setValue(GameObjectRow row, int value)
{
    setValue(indexOf(row), value);
}

void GameObjectsInterface::setValue(std::size_t row, unsigned value)
{
    // With a 32-bit int, values above INT_MAX turn negative under this conversion: for example,
    // 4294967295 is shown as -1.
    setValue(row, static_cast<int>(value));
}

void GameObjectsInterface::setValue(std::size_t row, int value)
{
    wxTextCtrl* textCtrl = fieldOf(row);
    // The field is emptied first because << appends: a field holding 12 that is given 7 would
    // otherwise read 127.
    clearIfNotEmpty(textCtrl);
    *textCtrl << value;
}

std::vector<RangeWarning> GameObjectsInterface::rangeWarnings() const
{
    ensureBuiltForReading();
    std::vector<RangeWarning> warnings;
    // Only the rows the page actually has are walked, so a page built from fewer texts gives fewer
    // warnings.
    for (std::size_t row = 0; row < textCtrls.size(); ++row)
    {
        const FieldVerdict verdict = verdictOf(row);
        if (verdict.outsideGameRange)
        {
            warnings.push_back({labelOf(row), verdictLine(verdict)});
        }
    }
    return warnings;
}

std::vector<RangeWarning> GameObjectsInterface::rangeWarnings(const GameSlotData& slot) const
{
    std::vector<RangeWarning> warnings;
    // All GameObjectRowCount rows are walked whatever the number of fields, because the values
    // come from `slot` and not from the fields.
    for (std::size_t row = 0; row < GameObjectRowCount; ++row)
    {
        // Each row is judged on the text it would show for `slot`, not on what its field holds
        // now.
        const FieldVerdict verdict =
            judgeField(rows.ruleOf(row), rows.show(row, slot), false, true);
        if (verdict.outsideGameRange)
        {
            // A page built from fewer texts names the rows it lacks by their member.
            warnings.push_back({row < staticTexts.size() ? labelOf(row) : GameObjectRows[row].name,
                                verdictLine(verdict)});
        }
    }
    return warnings;
}
