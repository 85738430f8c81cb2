#include "pages/bagBonusesInterface.h"

#include "fields/pageRowTable.h"
#include "gameSave/gameSlotData.h"
#include "pages/pageRows.h"

#include <algorithm>
#include <cstdint>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/translation.h>

namespace
{
// Room left under the last line and beside the last column.
constexpr int Margin = 32;
// Vertical scrolling moves by a third of a line per step.
constexpr int ScrollStep = 16;

} // namespace

BagBonusesInterface::BagBonusesInterface(wxNotebook* notebook, const TextsBlocks& texts,
                                         PageRows when)
    : FieldPage(BagBonusRowTable, {pageGrid::gridRow, "0", SIZE_MAX, true}),
      panel{new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL,
                                 "bag bonuses panel")}
{
    addPage(notebook, panel, _("Bag bonuses"), texts, when);
}

void BagBonusesInterface::createInterface(const TextsBlocks& texts)
{
    addRows(panel, texts);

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
    eraseFields();
}

void BagBonusesInterface::setTextCtrl(const GameSlotData& slot)
{
    showRecord(slot);
}

std::size_t BagBonusesInterface::rowsRead(const GameSlotData& slot) const
{
    // The counters are never resized: rows beyond them are not read.
    return std::min(textCtrls.size(), slot.bagBonuses.size());
}
