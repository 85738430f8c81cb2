#include "pages/bagBonusesInterface.h"

#include "fields/fieldVerdict.h"
#include "fields/numberRules.h"
#include "gameSave/gameSlotData.h"
#include "pages/fieldLook.h"
#include "pages/pageRows.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

namespace
{
// Room left under the last line and beside the last column.
constexpr int Margin = 32;
// Vertical scrolling moves by a third of a line per step.
constexpr int ScrollStep = 16;

std::string emptyRowMessage(std::size_t row)
{
    return "bonusesInBag item (wxTextCtrl) number " + std::to_string(row) + " is empty.";
}
} // namespace

BagBonusesInterface::BagBonusesInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL,
                                 "bag bonuses panel")},
      checkedCounters(GameSlotData().bagBonuses.size())
{
    createInterface(texts);
    shown.onRemembered = [this](std::size_t row) { showMarks(row); };
    notebook->AddPage(panel, _("Bag bonuses"), false);
}

void BagBonusesInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        addRow(panel, texts[i], "0",
               {pageGrid::labelPosition(i), pageGrid::fieldPosition(i), pageGrid::FieldSize},
               staticTexts, textCtrls, shown, [this, i] { showMarks(i); });
    }

    // Rows have no upper limit, so the page scrolls far enough to reach the last one.
    using namespace pageGrid;
    const std::size_t lines = (textCtrls.size() + Columns - 1) / Columns;
    const std::size_t columns = std::min(textCtrls.size(), Columns);
    const int width = columns == 0 ? 0
                                   : FieldLeft + static_cast<int>(columns - 1) * ColumnWidth +
                                         FieldSize.GetWidth() + Margin;
    const int height = FirstTop + static_cast<int>(lines) * LineHeight + Margin;
    panel->SetScrollRate(0, ScrollStep);
    panel->SetVirtualSize(width, height);
}

void BagBonusesInterface::eraseWeaponItemsTextCtrlContent()
{
    for (wxTextCtrl* textCtrl : textCtrls)
    {
        clearIfNotEmpty(textCtrl);
    }
}

void BagBonusesInterface::setTextCtrl(const GameSlotData& slot)
{
    {
        const FillingFields filling(shown);
        // Rows beyond the counters stay empty.
        for (std::size_t i = 0; i < textCtrls.size(); ++i)
        {
            // Signed, bit for bit, as on the game objects page: a counter of
            // 2147483648 or more shows negative and reads back unchanged.
            showFieldText(textCtrls[i],
                          i < slot.bagBonuses.size()
                              ? wxString::Format("%d", static_cast<int>(slot.bagBonuses[i]))
                              : wxString());
        }
    }
    shown.rememberAll();
}

void BagBonusesInterface::checkTextCtrl(GameSlotData& slot) const
{
    // The counters are never resized: rows beyond them are not read.
    const std::size_t count = std::min(textCtrls.size(), slot.bagBonuses.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const FieldText field = textCtrls[i] != nullptr ? readField(*textCtrls[i]) : FieldText{};
        if (field.empty)
        {
            throw std::runtime_error(emptyRowMessage(i));
        }
        slot.bagBonuses[i] = readUnsigned32(field.text);
    }
}

FieldVerdict BagBonusesInterface::verdictOf(std::size_t row) const
{
    if (row >= checkedCounters || row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        return {};
    }
    const FieldText field = readField(*textCtrls[row]);
    return judgeField({ReadingRule::Unsigned32, emptyRowMessage(row)}, field.text, field.empty,
                      !shown.edited(row));
}

void BagBonusesInterface::showMarks(std::size_t row)
{
    showPageMarks(*this, row);
}

void BagBonusesInterface::showAllMarks()
{
    showAllPageMarks(*this);
}

void BagBonusesInterface::rememberShown(std::size_t row)
{
    shown.remember(row);
}

void BagBonusesInterface::rememberAllShown()
{
    shown.rememberAll();
}

bool BagBonusesInterface::anyEdited() const
{
    return shown.anyEdited();
}

std::vector<std::string> BagBonusesInterface::editedLabels() const
{
    return editedLabelsOf(shown, staticTexts);
}

StoredRows BagBonusesInterface::storedRows(const GameSlotData& slot) const
{
    return storedRowsOf(*this, std::min(textCtrls.size(), slot.bagBonuses.size()));
}
