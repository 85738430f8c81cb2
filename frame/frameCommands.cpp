// The "Set values" and "Checking" commands of the main window, which the
// open slot carries out.
#include "frame/myFrame.h"

#include "fields/gameObjectRows.h"
#include "saves/commandLog.h"
#include "support/wideNarrow.h"

#include <wx/menu.h>

#include <string>

// The row tables hold each preset's first command; the menu's fixed ids must agree.
static_assert(entryOf(GameObjectRow::SkillLevel).firstPresetId == SkillEasyId);
static_assert(entryOf(GameObjectRow::RacketSize).firstPresetId == SmallRacketId);
static_assert(entryOf(GameObjectRow::RimCount).firstPresetId == NoRimId);
static_assert(entryOf(GameObjectRow::CampaignType).firstPresetId == CampaignWithShopId);
// ...and the last preset of each menu is the top of its range. (Compared by
// value: GCC's AddressSanitizer build refuses pointer tests in constant expressions.)
static_assert(SkillHardId - SkillEasyId == SkillLevelRange.highest - SkillLevelRange.lowest);
static_assert(LargeRacketId - SmallRacketId == RacketSizeRange.highest - RacketSizeRange.lowest);
static_assert(ThreeRimsId - NoRimId == RimCountRange.highest - RimCountRange.lowest);
static_assert(CampaignWithoutShopId - CampaignWithShopId ==
              CampaignTypeRange.highest - CampaignTypeRange.lowest);

void MyFrame::bindSkillLevelMenu(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commandLabel(event.GetId()), commandLog());
}

void MyFrame::bindRacketSize(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commandLabel(event.GetId()), commandLog());
}

void MyFrame::bindRimSize(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commandLabel(event.GetId()), commandLog());
}

void MyFrame::bindCampaignType(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commandLabel(event.GetId()), commandLog());
}

void MyFrame::bindCampaignHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    openSlot.makeCampaignHeader(campaignTexts, commandLabel(CampaignHeaderId), commandLog());
}

void MyFrame::bindScoreHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    openSlot.makeScoreHeader(campaignTexts, commandLabel(ScoreHeaderId), commandLog());
}

void MyFrame::runAssignations(GameSlotData& target) const
{
    openSlot.readFields(target);
}

void MyFrame::checkTextCtrlValues() const
{
    openSlot.checkFields(commandLog());
}

void MyFrame::setCurrentValuesToSlot()
{
    openSlot.applyFields(commandLabel(SetSlotInfosId), false, commandLog());
}

std::string MyFrame::commandLabel(int id) const
{
    const wxMenuItem* item = menuBar.bar->FindItem(id);
    return item != nullptr ? toNarrow(item->GetItemLabelText()) : "Command " + std::to_string(id);
}
