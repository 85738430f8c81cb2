#include "pages/bagBonusesInterface.h"

#include "gameSave/gameSlotData.h"
#include "pages/numberRules.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr std::size_t ColumnCount = 3;
constexpr int ColumnWidth = 320;
constexpr int LineHeight = 48;
constexpr int FirstTop = 96;
constexpr int LabelLeft = 32;
constexpr int FieldLeft = 160;
constexpr int FieldWidth = 128;
constexpr int FieldHeight = 24;
// Room left under the last line and beside the last column.
constexpr int Margin = 32;
// Vertical scrolling moves by a third of a line per step.
constexpr int ScrollStep = 16;
} // namespace

BagBonusesInterface::BagBonusesInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL,
                                 "bag bonuses panel")}
{
    createInterface(texts);
    notebook->AddPage(panel, "Bag bonuses", false);
}

void BagBonusesInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const int left = static_cast<int>(i % ColumnCount) * ColumnWidth;
        const int top = FirstTop + static_cast<int>(i / ColumnCount) * LineHeight;
        staticTexts.push_back(new wxStaticText(panel, wxID_ANY, toWide(texts[i]),
                                               wxPoint(LabelLeft + left, top), wxDefaultSize, 0));
        textCtrls.push_back(new wxTextCtrl(panel, wxID_ANY, "0", wxPoint(FieldLeft + left, top),
                                           wxSize(FieldWidth, FieldHeight), 0));
    }

    // Rows have no upper limit, so the page scrolls far enough to reach the last one.
    const std::size_t lines = (textCtrls.size() + ColumnCount - 1) / ColumnCount;
    const std::size_t columns = std::min(textCtrls.size(), ColumnCount);
    const int width = columns == 0 ? 0
                                   : FieldLeft + static_cast<int>(columns - 1) * ColumnWidth +
                                         FieldWidth + Margin;
    const int height = FirstTop + static_cast<int>(lines) * LineHeight + Margin;
    panel->SetScrollRate(0, ScrollStep);
    panel->SetVirtualSize(width, height);
}

void BagBonusesInterface::eraseWeaponItemsTextCtrlContent()
{
    for (wxTextCtrl* textCtrl : textCtrls)
    {
        if (textCtrl != nullptr && !textCtrl->IsEmpty())
            textCtrl->Clear();
    }
}

void BagBonusesInterface::setTextCtrl(const GameSlotData& slot)
{
    eraseWeaponItemsTextCtrlContent();
    const std::size_t count = std::min(textCtrls.size(), slot.bagBonuses.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        // Signed insertion, bit for bit, as on the game objects page: a counter
        // of 2147483648 or more shows negative and reads back unchanged.
        if (textCtrls[i] != nullptr)
            *textCtrls[i] << static_cast<int>(slot.bagBonuses[i]);
    }
}

void BagBonusesInterface::checkTextCtrl(GameSlotData& slot) const
{
    // The counters are never resized: rows beyond them are not read.
    const std::size_t count = std::min(textCtrls.size(), slot.bagBonuses.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const wxTextCtrl* textCtrl = textCtrls[i];
        if (textCtrl == nullptr || textCtrl->IsEmpty())
            throw std::runtime_error("bonusesInBag item (wxTextCtrl) number " + std::to_string(i) +
                                     " is empty.");
        slot.bagBonuses[i] = readUnsigned32(toNarrow(textCtrl->GetValue()));
    }
}
