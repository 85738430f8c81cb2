// The "Set values" and "Checking" commands of the main window.
#include "frame/myFrame.h"

#include "frame/statusLine.h"

#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "saves/commandLog.h"
#include "support/wideNarrow.h"

#include "fields/fieldVerdict.h"

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <stdexcept>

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

void MyFrame::putPreset(int id)
{
    const Preset preset = presetOf(id);
    try
    {
        if (preset.entry == nullptr)
        {
            throw std::logic_error("no preset has the command id " + std::to_string(id));
        }
        openSlot.change(
            commandLabel(id), [&](GameSlotData&)
            { gameObjectsPage.setValue(preset.entry->row, static_cast<int>(preset.value)); });
    }
    catch (const std::exception& error)
    {
        if (logWindow)
        {
            reportFailure(commandLog(), "Error: couldn't put the preset value: ", error, " .\n");
            tellOutcome(wxString::Format(_("Not set: %s"), toWide(commandLabel(id))));
        }
    }
}

void MyFrame::bindSkillLevelMenu(wxCommandEvent& event)
{
    putPreset(event.GetId());
}

void MyFrame::bindRacketSize(wxCommandEvent& event)
{
    putPreset(event.GetId());
}

void MyFrame::bindRimSize(wxCommandEvent& event)
{
    putPreset(event.GetId());
}

void MyFrame::bindCampaignType(wxCommandEvent& event)
{
    putPreset(event.GetId());
}

void MyFrame::bindCampaignHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    const GameSlotData& current = slotData.slot;
    if (current.campaignType != 0 && current.campaignType != 1)
    {
        if (logWindow)
        {
            reportFailure(commandLog(),
                          "Error: bad 'Campaign type' value. Should be equal to '0' or '1' .\n",
                          "the campaign header needs a campaign type of 0 or 1, the slot holds " +
                              std::to_string(current.campaignType));
            tellOutcome(_("No campaign header: the campaign type must be 0 or 1"));
        }
        return;
    }
    openSlot.change(
        commandLabel(CampaignHeaderId),
        [this](GameSlotData& slot)
        {
            try
            {
                slot.setCampaign(campaignTexts);
                slot.addDateToString();
                headerPage.replaceText(HeaderRow::Campaign, slot.campaignInfos);
            }
            catch (const std::exception& error)
            {
                if (logWindow)
                {
                    reportFailure(commandLog(),
                                  "Error: exception thrown while setting campaign header string: ",
                                  error, " .\n");
                    tellOutcome(_("The campaign header could not be made; the log says why"));
                }
            }
            // The field shows the new string unless the command failed before filling it.
            headerPage.rememberShownIf(HeaderRow::Campaign, slot.campaignInfos);
        });
}

void MyFrame::bindScoreHeaderMenu(wxCommandEvent& WXUNUSED(event))
{
    openSlot.change(
        commandLabel(ScoreHeaderId),
        [this](GameSlotData& slot)
        {
            try
            {
                slot.setScoreAndCoins(campaignTexts);
                const std::size_t row = indexOf(HeaderRow::ScoreAndCoins);
                headerPage.eraseTextCtrlContent(row);
                if (slot.scoreAndCoinsInfos.empty())
                {
                    throw std::runtime_error(
                        "Error: the 'scoreAndCoinsInfos' std::string is empty.");
                }
                headerPage.appendTextToWidget(slot.scoreAndCoinsInfos, row);
            }
            catch (const std::exception& error)
            {
                if (logWindow)
                {
                    reportFailure(
                        commandLog(),
                        "Error: exception thrown while setting scoreAndCoin header string: ", error,
                        " .\n");
                    tellOutcome(_("The score header could not be made; the log says why"));
                }
            }
            // The field shows the new string unless the command failed before filling it.
            headerPage.rememberShownIf(HeaderRow::ScoreAndCoins, slot.scoreAndCoinsInfos);
        });
}

void MyFrame::runAssignations(GameSlotData& target) const
{
    for (const FieldPage* page : pages())
    {
        page->checkTextCtrl(target);
    }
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
        tellOutcome(_("Checked: every field can be read"));
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(),
                      "Error: exception thrown while checking wxTextCtrl value with "
                      "'SaveSlotInfos' data: ",
                      error, " .\n");
        tellOutcome(unreadableOutcome(_("Checked: %s cannot be read"),
                                      _("Checked: a field cannot be read")));
    }
    // Values the game does not use are accepted, but every one is named,
    // whatever the check found.
    for (const RangeWarning& warning : gameObjectsPage.rangeWarnings())
    {
        *logWindow << toWide("Warning: " + warning.label + ": " + warning.words + " .\n");
    }
}

void MyFrame::setCurrentValuesToSlot()
{
    applyFields(false);
}

bool MyFrame::applyFields(bool quiet)
{
    if (!logWindow)
    {
        return false;
    }
    bool whole = false;
    openSlot.change(
        commandLabel(SetSlotInfosId),
        [this, quiet, &whole](GameSlotData& slot)
        {
            try
            {
                runAssignations(slot);
                openSlot.fieldsApplied(true);
                whole = true;
                if (!quiet)
                {
                    *logWindow << toWide("Assignations to slot data done with success !\n");
                    tellOutcome(_("The fields are applied to the slot"));
                }
            }
            catch (const std::exception& error)
            {
                openSlot.fieldsApplied(false);
                reportFailure(commandLog(),
                              "Error: exception thrown while processing assignation from "
                              "wxTextCtrls values with 'SaveSlotInfos' data: ",
                              error, " .\n");
                if (!quiet)
                {
                    tellOutcome(unreadableOutcome(_("Not applied: %s cannot be read"),
                                                  _("Not applied: a field cannot be read")));
                }
            }
        });
    return whole;
}

bool MyFrame::allFieldsRead()
{
    if (!logWindow)
    {
        return false;
    }
    GameSlotData trial = slotData.slot;
    try
    {
        runAssignations(trial);
        return true;
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(),
                      "Error: exception thrown while processing assignation from "
                      "wxTextCtrls values with 'SaveSlotInfos' data: ",
                      error, " .\n");
    }
    reportUnreadableFields();
    return false;
}

std::vector<RangeWarning> MyFrame::reportRangeWarnings()
{
    std::vector<RangeWarning> warnings = gameObjectsPage.rangeWarnings(slotData.slot);
    for (const RangeWarning& warning : warnings)
    {
        *logWindow << toWide("Warning: " + warning.label + ": " + warning.words + " .\n");
    }
    return warnings;
}

std::vector<std::string> MyFrame::unreadableFieldLabels() const
{
    std::vector<std::string> labels;
    for (const FieldPage* page : pages())
    {
        for (std::size_t row = 0; row < page->textCtrls.size(); ++row)
        {
            if (page->verdictOf(row).state == FieldState::Error)
            {
                labels.push_back(page->labelOf(row));
            }
        }
    }
    return labels;
}

wxString MyFrame::unreadableOutcome(const wxString& naming, const wxString& unnamed) const
{
    const std::vector<std::string> labels = unreadableFieldLabels();
    return labels.empty() ? unnamed : wxString::Format(naming, listOfNames(labels));
}

void MyFrame::reportUnreadableFields()
{
    for (const FieldPage* page : pages())
    {
        for (std::size_t row = 0; row < page->textCtrls.size(); ++row)
        {
            const FieldVerdict verdict = page->verdictOf(row);
            if (verdict.state != FieldState::Error)
            {
                continue;
            }
            std::string line =
                "Not saved: '" + page->labelOf(row) + "' does not read: " + verdict.reason;
            if (!verdict.explanation.empty())
            {
                line += " (" + verdict.explanation + ")";
            }
            *logWindow << toWide(line + " .\n");
        }
    }
}

std::string MyFrame::commandLabel(int id) const
{
    const wxMenuItem* item = menuBar.bar->FindItem(id);
    return item != nullptr ? toNarrow(item->GetItemLabelText()) : "Command " + std::to_string(id);
}
