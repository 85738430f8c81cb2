// The "Set values" and "Checking" commands of the main window.
#include "frame/myFrame.h"

#include "support/wideNarrow.h"

#include <wx/textctrl.h>

#include <exception>
#include <stdexcept>

namespace
{
// Game objects rows that the presets write into.
constexpr std::size_t CampaignTypeRow = 0;
constexpr std::size_t SkillLevelRow = 2;
constexpr std::size_t RacketSizeRow = 5;
constexpr std::size_t RimCountRow = 8;

// The rim base is one above the first rim id, so that "No rim at all" writes -1.
constexpr int RimBaseId = OneRimId;
} // namespace

template <typename Value> void MyFrame::putPreset(std::size_t row, Value value)
{
    try
    {
        gameObjectsPage.setValue(row, value);
    }
    catch (const std::exception& error)
    {
        if (logWindow)
        {
            *logWindow << toWide("Error: couldn't put the preset value: ") << toWide(error.what())
                       << toWide(" .\n");
        }
    }
}

void MyFrame::bindSkillLevelMenu(wxCommandEvent& event)
{
    putPreset(SkillLevelRow, static_cast<unsigned>(event.GetId() - SkillEasyId));
}

void MyFrame::bindRacketSize(wxCommandEvent& event)
{
    putPreset(RacketSizeRow, static_cast<unsigned>(event.GetId() - SmallRacketId));
}

void MyFrame::bindRimSize(wxCommandEvent& event)
{
    putPreset(RimCountRow, event.GetId() - RimBaseId);
}

void MyFrame::bindCampaignType(wxCommandEvent& event)
{
    putPreset(CampaignTypeRow, static_cast<unsigned>(event.GetId() - CampaignWithShopId));
}

void MyFrame::bindCampaignHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    GameSlotData& slot = slotData.slot;
    if (slot.campaignType != 0 && slot.campaignType != 1)
    {
        if (logWindow)
        {
            *logWindow << toWide("Error: bad 'Campaign type' value. Should be equal to '") << 0
                       << toWide("' or '") << 1 << toWide("' .\n");
        }
        return;
    }
    try
    {
        slot.setCampaign(campaignTexts);
        slot.addDateToString();
        headerPage.eraseTextCtrlContent(0);
        headerPage.appendTextToWidget(slot.campaignInfos, 0);
    }
    catch (const std::exception& error)
    {
        if (logWindow)
        {
            *logWindow << toWide("Error: exception thrown while setting campaign header string: ")
                       << toWide(error.what()) << toWide(" .\n");
        }
    }
    rememberHeaderIfShown(0, slot.campaignInfos);
}

void MyFrame::bindScoreHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    GameSlotData& slot = slotData.slot;
    try
    {
        slot.setScoreAndCoins(campaignTexts);
        headerPage.eraseTextCtrlContent(1);
        if (slot.scoreAndCoinsInfos.empty())
        {
            throw std::runtime_error("Error: the 'scoreAndCoinsInfos' std::string is empty.");
        }
        headerPage.appendTextToWidget(slot.scoreAndCoinsInfos, 1);
    }
    catch (const std::exception& error)
    {
        if (logWindow)
        {
            *logWindow << toWide(
                              "Error: exception thrown while setting scoreAndCoin header string: ")
                       << toWide(error.what()) << toWide(" .\n");
        }
    }
    rememberHeaderIfShown(1, slot.scoreAndCoinsInfos);
}

void MyFrame::rememberHeaderIfShown(std::size_t row, const std::string& text)
{
    // The command changed the slot's string; its field shows it unless the
    // command failed before filling it.
    if (row < headerPage.textCtrls.size() && headerPage.textCtrls[row] != nullptr &&
        toNarrow(headerPage.textCtrls[row]->GetValue()) == text)
    {
        headerPage.shown.remember(row);
    }
    updateTitle();
}

void MyFrame::runAssignations(GameSlotData& target) const
{
    headerPage.checkTextCtrl(0, HeaderRowNames[0], target.campaignInfos);
    headerPage.checkTextCtrl(1, HeaderRowNames[1], target.scoreAndCoinsInfos);
    gameObjectsPage.checkTextCtrl(target);
    bagBonusesPage.checkTextCtrl(target);
}

void MyFrame::checkTextCtrlValues() const
{
    if (!logWindow)
    {
        return;
    }
    GameSlotData scratch;
    try
    {
        runAssignations(scratch);
        *logWindow << toWide("Checking current data in wxTextCtrl done with success !\n");
    }
    catch (const std::exception& error)
    {
        *logWindow << toWide("Error: exception thrown while checking wxTextCtrl value with "
                             "'SaveSlotInfos' data: ")
                   << toWide(error.what()) << toWide(" .\n");
    }
    // Values the game does not use are accepted, but every one is named,
    // whatever the check found.
    for (const RangeWarning& warning : gameObjectsPage.rangeWarnings())
    {
        *logWindow << toWide("Warning: " + warning.label + ": " + warning.reason + "; " +
                             warning.explanation + " .\n");
    }
}

void MyFrame::setCurrentValuesToSlot()
{
    if (!logWindow)
    {
        return;
    }
    try
    {
        runAssignations(slotData.slot);
        rememberAppliedFields(true);
        *logWindow << toWide("Assignations to slot data done with success !\n");
    }
    catch (const std::exception& error)
    {
        rememberAppliedFields(false);
        *logWindow << toWide("Error: exception thrown while processing assignation from "
                             "wxTextCtrls values with 'SaveSlotInfos' data: ")
                   << toWide(error.what()) << toWide(" .\n");
    }
    updateTitle();
}
