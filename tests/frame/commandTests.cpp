/*
 * Tests the frame's check, apply and header commands through their menu ids. Each case types into
 * the header, game object and bag bonus fields, chooses a command, then compares the log written
 * since a mark and the frame's record. Check only reads the fields. Apply stores them one by one
 * in page order and stops at the first that fails, keeping what it stored before. The header
 * commands rebuild a header text from the record, not from the fields.
 */
#include "frameFixture.h"

#include <ctime>
#include <initializer_list>
#include <utility>

namespace
{
// Both prefixes are followed by the page's message or the exception's text and then " .\n".
const char* const CheckError =
    "Error: exception thrown while checking wxTextCtrl value with 'SaveSlotInfos' data: ";
const char* const ApplyError = "Error: exception thrown while processing assignation from "
                               "wxTextCtrls values with 'SaveSlotInfos' data: ";
} // namespace

class CommandTest : public FrameTest
{
protected:
    wxTextCtrl* header(std::size_t row) const { return frame->headerPage.textCtrls.at(row); }
    wxTextCtrl* object(std::size_t row) const { return frame->gameObjectsPage.textCtrls.at(row); }
    wxTextCtrl* bonus(std::size_t row) const { return frame->bagBonusesPage.textCtrls.at(row); }
    // A reference into the frame's own record, so each check reads it as the commands left it.
    GameSlotData& slot() const { return frame->slotData.slot; }
    // Types each text into its field, in order.
    static void typeAll(std::initializer_list<std::pair<wxTextCtrl*, const char*>> entries)
    {
        for (const auto& [field, entered] : entries)
        {
            type(field, entered);
        }
    }
};

TEST_F(CommandTest, CheckingValidFieldsReportsSuccessAndChangesNothing)
{
    type(object(1), "123456789012");
    type(header(0), "edited header");
    const std::size_t mark = logMark();
    choose(CheckCurrentSaveId);
    EXPECT_EQ(logSince(mark), "Checking current data in wxTextCtrl done with success !\n");
    const GameSlotData fresh;
    // Check leaves the record as new: the 12-digit value and the edited header stay only in the
    // fields.
    EXPECT_EQ(slot().objectValue1, fresh.objectValue1);
    EXPECT_EQ(slot().campaignInfos, fresh.campaignInfos);
    EXPECT_EQ(text(object(1)), "123456789012");
}

TEST_F(CommandTest, ApplyingValidFieldsStoresEveryField)
{
    typeAll({{header(0), "My campaign"},
             {header(1), "Score: 9"},
             {object(0), "1"},
             {object(1), "4294967296"},
             {object(4), "2.5"},
             {object(8), "-1"},
             {bonus(3), "-1"}});
    // The leading value has no field on these pages, so apply must leave it as it was.
    const std::int32_t leading = slot().leadingValue;
    const std::size_t mark = logMark();
    choose(SetSlotInfosId);
    EXPECT_EQ(logSince(mark), "Assignations to slot data done with success !\n");
    EXPECT_EQ(slot().campaignInfos, "My campaign");
    EXPECT_EQ(slot().scoreAndCoinsInfos, "Score: 9");
    EXPECT_EQ(slot().campaignType, 1u);
    EXPECT_EQ(slot().objectValue1, 4294967296ull);
    EXPECT_DOUBLE_EQ(slot().objectValue4, 2.5);
    EXPECT_EQ(slot().rimCount, -1);
    // The bonus "-1" is kept as 4294967295, the 32-bit value with every bit set, while object(8)
    // keeps -1 as a signed count.
    EXPECT_EQ(slot().bagBonuses[3], 4294967295u);
    EXPECT_EQ(slot().leadingValue, leading);
}

TEST_F(CommandTest, EmptyCampaignHeaderIsReportedByBothCommands)
{
    type(header(0), "");
    const std::string pageMessage = "Header campaign and date is empty, data is not valid.";
    std::size_t mark = logMark();
    choose(CheckCurrentSaveId);
    EXPECT_EQ(logSince(mark), CheckError + pageMessage + " .\n");

    const std::string before = slot().campaignInfos;
    mark = logMark();
    choose(SetSlotInfosId);
    EXPECT_EQ(logSince(mark), ApplyError + pageMessage + " .\n");
    // Apply refuses the empty header before storing it, so the record keeps its former campaign
    // text.
    EXPECT_EQ(slot().campaignInfos, before);
}

TEST_F(CommandTest, ApplyStopsAtTheFirstBadFieldKeepingWhatCameBefore)
{
    typeAll({{header(0), "new campaign"},
             {header(1), "new score"},
             {object(0), "1"},
             {object(1), "77"},
             {object(2), "seven"},
             {object(3), "55"}});
    // Fields 0 and 1 of the objects page are stored, field 2's 'seven' fails and is logged as
    // 'stoul', and field 3's 55 is never reached, so skillLevel and objectValue3 keep these
    // values.
    const std::uint32_t skillBefore = slot().skillLevel;
    const std::uint32_t coinsBefore = slot().objectValue3;

    std::size_t mark = logMark();
    choose(SetSlotInfosId);
    EXPECT_EQ(logSince(mark), std::string(ApplyError) + "stoul .\n");
    EXPECT_EQ(slot().campaignInfos, "new campaign");
    EXPECT_EQ(slot().scoreAndCoinsInfos, "new score");
    EXPECT_EQ(slot().campaignType, 1u);
    EXPECT_EQ(slot().objectValue1, 77u);
    EXPECT_EQ(slot().skillLevel, skillBefore);
    EXPECT_EQ(slot().objectValue3, coinsBefore);

    // Checking afterwards reports the same error and leaves the slot as the
    // failed apply left it.
    mark = logMark();
    choose(CheckCurrentSaveId);
    EXPECT_EQ(logSince(mark), std::string(CheckError) + "stoul .\n");
    // Check does not roll back the partial apply: objectValue1 stays 77.
    EXPECT_EQ(slot().objectValue1, 77u);
}

TEST_F(CommandTest, BadBonusAfterValidFieldsKeepsHeadersValuesAndEarlierCounters)
{
    type(header(0), "campaign");
    type(object(7), "9");
    type(bonus(0), "4");
    // 4294967296 is one past the 32-bit range, so it fails; the 4 before it is stored and the 6
    // after it is not, leaving 0.
    type(bonus(1), "4294967296");
    type(bonus(2), "6");
    const std::size_t mark = logMark();
    choose(SetSlotInfosId);
    EXPECT_EQ(logSince(mark), std::string(ApplyError) + "stoul .\n");
    EXPECT_EQ(slot().campaignInfos, "campaign");
    EXPECT_EQ(slot().objectValue7, 9u);
    EXPECT_EQ(slot().bagBonuses[0], 4u);
    EXPECT_EQ(slot().bagBonuses[2], 0u);
}

TEST_F(CommandTest, EmptyBonusFieldIsNamedByItsRow)
{
    // Rows are counted from 0, so this field is named number 2 in the message.
    type(bonus(2), "");
    const std::size_t mark = logMark();
    choose(CheckCurrentSaveId);
    EXPECT_EQ(logSince(mark),
              std::string(CheckError) + "bonusesInBag item (wxTextCtrl) number 2 is empty. .\n");
}

TEST_F(CommandTest, CampaignHeaderUsesTheStoredCampaignTypeAndAddsTheDate)
{
    // The preset only changes the field: the header follows the record.
    choose(CampaignWithoutShopId);
    const std::size_t mark = logMark();
    choose(CampaignHeaderId);
    EXPECT_EQ(logSince(mark), "");
    const std::string header0 = text(header(0));
    EXPECT_EQ(header0, slot().campaignInfos);
    EXPECT_EQ(header0.rfind("Campaign with shop - ", 0), 0u) << header0;
    // " - YYYY-MM-DD HH:MM"
    EXPECT_EQ(header0.size(), std::string("Campaign with shop - 2026-12-15 13:45").size());
}

TEST_F(CommandTest, CampaignHeaderRefusesAnUnknownCampaignType)
{
    type(object(0), "2");
    // Apply stores 2 without complaint, so the refusal comes from the header command, which takes
    // only 0 or 1.
    choose(SetSlotInfosId);
    type(header(0), "kept text");
    const std::string before = slot().campaignInfos;
    const std::size_t mark = logMark();
    choose(CampaignHeaderId);
    EXPECT_EQ(logSince(mark),
              "Error: bad 'Campaign type' value. Should be equal to '0' or '1' .\n");
    EXPECT_EQ(text(header(0)), "kept text");
    EXPECT_EQ(slot().campaignInfos, before);
}

TEST_F(CommandTest, ScoreHeaderRebuildsTheSecondHeaderFromTheRecord)
{
    type(object(1), "48210");
    type(object(3), "375");
    choose(SetSlotInfosId);
    // 'old' is typed after the apply and gets replaced: the header is built from the record's
    // 48210 and 375, not from any field.
    type(header(1), "old");
    const std::size_t mark = logMark();
    choose(ScoreHeaderId);
    EXPECT_EQ(logSince(mark), "");
    EXPECT_EQ(slot().scoreAndCoinsInfos, "Score: 48210 - Coins: 375");
    EXPECT_EQ(text(header(1)), "Score: 48210 - Coins: 375");
}

TEST_F(CommandTest, HeaderCommandsReportCampaignTextsThatDidNotLoad)
{
    // A frame built while the campaign texts file is missing.
    std::filesystem::current_path(tempRoot);
    std::filesystem::create_directories("data");
    std::filesystem::copy(std::filesystem::path(SOURCE_DIR) / "data" / "savesEditor",
                          "data/savesEditor");
    // The old frame goes and a new one is built in the working folder that lacks the campaign
    // texts.
    frame->Destroy();
    frame = new MyFrame(*startData);
    std::size_t mark = logMark();
    choose(ScoreHeaderId);
    const std::string scoreLine = logSince(mark);
    // Only the start is checked, since the rest is the text of whatever exception the missing file
    // caused.
    EXPECT_EQ(
        scoreLine.rfind("Error: exception thrown while setting scoreAndCoin header string: ", 0),
        0u)
        << scoreLine;
    mark = logMark();
    choose(CampaignHeaderId);
    const std::string campaignLine = logSince(mark);
    EXPECT_EQ(
        campaignLine.rfind("Error: exception thrown while setting campaign header string: ", 0), 0u)
        << campaignLine;
    EXPECT_EQ(campaignLine.substr(campaignLine.size() - 3), " .\n");
}
