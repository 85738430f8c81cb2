// The menu commands of the main window, each the open slot's or its
// commands': "Set values", "Checking" and the load and save dialogs.
#include "frame/myFrame.h"

#include "fields/gameObjectRows.h"
#include "saves/commandLog.h"
#include "support/wideNarrow.h"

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
    openSlot.putPreset(event.GetId(), commands.commandLabel(event.GetId()),
                       commands.reporter().log());
}

void MyFrame::bindRacketSize(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commands.commandLabel(event.GetId()),
                       commands.reporter().log());
}

void MyFrame::bindRimSize(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commands.commandLabel(event.GetId()),
                       commands.reporter().log());
}

void MyFrame::bindCampaignType(wxCommandEvent& event)
{
    openSlot.putPreset(event.GetId(), commands.commandLabel(event.GetId()),
                       commands.reporter().log());
}

void MyFrame::bindCampaignHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    openSlot.makeCampaignHeader(campaignTexts, commands.commandLabel(CampaignHeaderId),
                                commands.reporter().log());
}

void MyFrame::bindScoreHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    openSlot.makeScoreHeader(campaignTexts, commands.commandLabel(ScoreHeaderId),
                             commands.reporter().log());
}

void MyFrame::runAssignations(GameSlotData& target) const
{
    openSlot.readFields(target);
}

void MyFrame::checkTextCtrlValues() const
{
    openSlot.checkFields(commands.reporter().log());
}

void MyFrame::setCurrentValuesToSlot()
{
    openSlot.applyFields(commands.commandLabel(SetSlotInfosId), false, commands.reporter().log());
}

void MyFrame::loadFromFileDialog(wxCommandEvent& WXUNUSED(event))
{
    if (logWindow)
    {
        commands.loadThroughDialog();
    }
}

void MyFrame::saveToFileDialog(wxCommandEvent& WXUNUSED(event))
{
    if (logWindow)
    {
        commands.saveThroughDialog();
    }
}
