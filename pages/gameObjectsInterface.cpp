#include "pages/gameObjectsInterface.h"

#include "fields/fieldVerdict.h"
#include "pages/fieldLook.h"
#include "pages/pageRows.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

namespace
{
constexpr const char* EmptyFieldMessage = "wxTextCtrl of is empty.";

// A row's label, or its member's name on a page built from fewer texts.
std::string rowLabel(const std::vector<wxStaticText*>& labels, std::size_t row)
{
    return row < labels.size() && labels[row] != nullptr ? toNarrow(labels[row]->GetLabel())
                                                         : GameObjectRows[row].name;
}

wxTextCtrl* objectRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row)
{
    return existingRow(textCtrls, row, gameObjectRowName(row));
}

// The text of a row the page has, with text in it.
std::string filledRowText(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row)
{
    FieldText field = readField(*objectRow(textCtrls, row));
    if (field.empty)
    {
        throw std::runtime_error(EmptyFieldMessage);
    }
    return std::move(field.text);
}
} // namespace

GameObjectsInterface::GameObjectsInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxPanel(notebook)}
{
    createInterface(texts);
    shown.onRemembered = [this](std::size_t row) { showMarks(row); };
    notebook->AddPage(panel, _("Game objects"), false);
}

void GameObjectsInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < GameObjectRowCount && i < texts.size(); ++i)
    {
        addRow(panel, texts[i], "0",
               {pageGrid::labelPosition(i), pageGrid::fieldPosition(i), pageGrid::FieldSize},
               staticTexts, textCtrls, shown, [this, i] { showMarks(i); });
    }
}

void GameObjectsInterface::eraseTextCtrlContent()
{
    for (wxTextCtrl* textCtrl : textCtrls)
    {
        clearIfNotEmpty(textCtrl);
    }
}

void GameObjectsInterface::setTextCtrlData(const GameSlotData& slot)
{
    {
        const FillingFields filling(shown);
        // Every row has an entry; a page built from fewer texts lacks the
        // last rows, which are not shown.
        for (const GameObjectRowEntry& entry : GameObjectRows)
        {
            const std::size_t row = indexOf(entry.row);
            if (row < textCtrls.size())
            {
                showFieldText(textCtrls[row], toWide(showRow(entry, slot)));
            }
        }
    }
    shown.rememberAll();
}

void GameObjectsInterface::checkTextCtrl(GameSlotData& slot) const
{
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        readRow(entry, filledRowText(textCtrls, indexOf(entry.row)), slot);
    }
}

void GameObjectsInterface::setValue(GameObjectRow row, int value)
{
    setValue(indexOf(row), value);
}

void GameObjectsInterface::setValue(std::size_t row, unsigned value)
{
    setValue(row, static_cast<int>(value));
}

void GameObjectsInterface::setValue(std::size_t row, int value)
{
    wxTextCtrl* textCtrl = objectRow(textCtrls, row);
    clearIfNotEmpty(textCtrl);
    *textCtrl << value;
}

FieldVerdict GameObjectsInterface::verdictOf(std::size_t row) const
{
    if (row >= GameObjectRowCount || row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        return {};
    }
    const GameObjectRowEntry& entry = GameObjectRows[row];
    const FieldText field = readField(*textCtrls[row]);
    return judgeField({entry.reading, EmptyFieldMessage, entry.range}, field.text, field.empty,
                      !shown.edited(row));
}

std::vector<RangeWarning> GameObjectsInterface::rangeWarnings() const
{
    std::vector<RangeWarning> warnings;
    for (std::size_t row = 0; row < textCtrls.size(); ++row)
    {
        const FieldVerdict verdict = verdictOf(row);
        if (verdict.outsideGameRange)
        {
            warnings.push_back({rowLabel(staticTexts, row), verdictLine(verdict)});
        }
    }
    return warnings;
}

std::vector<RangeWarning> GameObjectsInterface::rangeWarnings(const GameSlotData& slot) const
{
    std::vector<RangeWarning> warnings;
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        const FieldVerdict verdict = judgeField({entry.reading, EmptyFieldMessage, entry.range},
                                                showRow(entry, slot), false, true);
        if (verdict.outsideGameRange)
        {
            warnings.push_back({rowLabel(staticTexts, indexOf(entry.row)), verdictLine(verdict)});
        }
    }
    return warnings;
}

void GameObjectsInterface::showMarks(std::size_t row)
{
    showPageMarks(*this, row);
}

void GameObjectsInterface::showAllMarks()
{
    showAllPageMarks(*this);
}

void GameObjectsInterface::rememberShown(std::size_t row)
{
    shown.remember(row);
}

void GameObjectsInterface::rememberAllShown()
{
    shown.rememberAll();
}

bool GameObjectsInterface::anyEdited() const
{
    return shown.anyEdited();
}

std::vector<std::string> GameObjectsInterface::editedLabels() const
{
    return editedLabelsOf(shown, staticTexts);
}

StoredRows GameObjectsInterface::storedRows() const
{
    return storedRowsOf(*this, GameObjectRowCount);
}
