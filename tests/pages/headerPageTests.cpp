/*
 * Checks the header page, whose two rows show a record's campaign and score strings. setTextCtrl
 * fills the fields, and checkTextCtrl copies one field into a string after refusing an empty one.
 * eraseTextCtrlContent and appendTextToWidget edit a single field. Every row command throws when
 * the page has fewer rows than the index it is given.
 */
#include "pageFixture.h"

#include "gameSave/gameSlotData.h"
#include "pages/headersInterface.h"

#include <stdexcept>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
using HeaderPage = PageFixture;

// These names are passed to checkTextCtrl and appear verbatim at the start of its "is empty, data
// is not valid." message.
const std::string CampaignName = "Header campaign and date";
const std::string ScoreName = "Header score and coin";

// Builds a record whose two headers are both non-empty, for tests that only need something to
// show.
GameSlotData slotWithHeaders()
{
    GameSlotData slot;
    slot.campaignInfos = "Campaign with shop";
    slot.scoreAndCoinsInfos = "Score: 1 - Coins: 2";
    return slot;
}

// Labels sit at x 32 and fields at x 240, with rows 48 pixels apart from y 96. Each field is 384
// by 24 and starts with the word "string".
TEST_F(HeaderPage, RowsStandOneUnderTheOtherHoldingString)
{
    HeaderInterface page(notebook, makeTexts({"Campaign and date", "Score and coins"}));
    ASSERT_EQ(page.textCtrls.size(), 2u);
    ASSERT_EQ(page.staticTexts.size(), 2u);

    EXPECT_EQ(page.staticTexts[0]->GetPosition(), wxPoint(32, 96));
    EXPECT_EQ(page.staticTexts[1]->GetPosition(), wxPoint(32, 144));
    EXPECT_EQ(page.staticTexts[1]->GetLabel(), "Score and coins");
    EXPECT_EQ(page.textCtrls[0]->GetPosition(), wxPoint(240, 96));
    EXPECT_EQ(page.textCtrls[1]->GetPosition(), wxPoint(240, 144));
    for (const wxTextCtrl* textCtrl : page.textCtrls)
    {
        EXPECT_EQ(textCtrl->GetSize(), wxSize(384, 24));
        EXPECT_EQ(textOf(textCtrl), "string");
    }

    // Checking before any record is shown copies the initial word.
    GameSlotData slot;
    page.checkTextCtrl(0, CampaignName, slot.campaignInfos);
    page.checkTextCtrl(1, ScoreName, slot.scoreAndCoinsInfos);
    EXPECT_EQ(slot.campaignInfos, "string");
    EXPECT_EQ(slot.scoreAndCoinsInfos, "string");
}

// After two calls each field still equals its string, so setTextCtrl replaces the text instead of
// appending.
TEST_F(HeaderPage, ShowingFillsEachFieldOnce)
{
    HeaderInterface page(notebook, makeTexts(2));
    GameSlotData slot;
    slot.campaignInfos = "Campaign with shop - 2024-03-01 18:45";
    slot.scoreAndCoinsInfos = "Score: 120 - Coins: 7";

    page.setTextCtrl(slot);
    page.setTextCtrl(slot);
    EXPECT_EQ(textOf(page.textCtrls[0]), slot.campaignInfos);
    EXPECT_EQ(textOf(page.textCtrls[1]), slot.scoreAndCoinsInfos);

    GameSlotData parsed;
    page.checkTextCtrl(0, CampaignName, parsed.campaignInfos);
    page.checkTextCtrl(1, ScoreName, parsed.scoreAndCoinsInfos);
    EXPECT_EQ(parsed.campaignInfos, slot.campaignInfos);
    EXPECT_EQ(parsed.scoreAndCoinsInfos, slot.scoreAndCoinsInfos);
}

// An empty header is shown as an empty field. Checking that field throws and leaves the output
// string as it was, and a field emptied by eraseTextCtrlContent fails the same way.
TEST_F(HeaderPage, AnEmptyHeaderStringLeavesAnEmptyFieldThatFailsTheCheck)
{
    HeaderInterface page(notebook, makeTexts(2));
    GameSlotData slot;
    slot.campaignInfos.clear();
    slot.scoreAndCoinsInfos = "Score: 0 - Coins: 0";
    page.setTextCtrl(slot);
    EXPECT_TRUE(page.textCtrls[0]->IsEmpty());
    EXPECT_EQ(textOf(page.textCtrls[1]), "Score: 0 - Coins: 0");

    std::string out = "previous";
    expectError<std::runtime_error>([&] { page.checkTextCtrl(0, CampaignName, out); },
                                    "Header campaign and date is empty, data is not valid.");
    EXPECT_EQ(out, "previous");

    page.eraseTextCtrlContent(1);
    expectError<std::runtime_error>([&] { page.checkTextCtrl(1, ScoreName, out); },
                                    "Header score and coin is empty, data is not valid.");
    EXPECT_EQ(out, "previous");
}

// Only a truly empty field is refused: blanks and padding are copied without trimming.
TEST_F(HeaderPage, FieldTextIsCopiedUnchanged)
{
    HeaderInterface page(notebook, makeTexts(2));
    std::string out;
    for (const std::string text : {"   ", "  padded  ", "Score: 5 - Coins: 9"})
    {
        typeInto(page.textCtrls[1], text);
        page.checkTextCtrl(1, ScoreName, out);
        EXPECT_EQ(out, text);
    }
}

// Appending an empty text leaves the field unchanged, while any other text is added after the
// current content.
TEST_F(HeaderPage, AppendingAddsToTheFieldUnlessTheTextIsEmpty)
{
    HeaderInterface page(notebook, makeTexts(2));
    typeInto(page.textCtrls[0], "old");

    page.appendTextToWidget("", 0);
    EXPECT_EQ(textOf(page.textCtrls[0]), "old");

    page.appendTextToWidget(" more", 0);
    EXPECT_EQ(textOf(page.textCtrls[0]), "old more");

    // The header commands erase just before appending, leaving exactly the new string.
    page.eraseTextCtrlContent(0);
    page.appendTextToWidget("Campaign without shop", 0);
    EXPECT_EQ(textOf(page.textCtrls[0]), "Campaign without shop");
    EXPECT_EQ(textOf(page.textCtrls[1]), "string");
}

// The third row is laid out 48 pixels below the second, but setTextCtrl fills only rows 0 and 1,
// so the third row keeps its initial word.
TEST_F(HeaderPage, AThirdRowIsShownButNeverFilled)
{
    HeaderInterface page(notebook, makeTexts(3));
    ASSERT_EQ(page.textCtrls.size(), 3u);
    EXPECT_EQ(page.textCtrls[2]->GetPosition(), wxPoint(240, 192));
    GameSlotData slot;
    slot.campaignInfos = "a";
    slot.scoreAndCoinsInfos = "b";
    page.setTextCtrl(slot);
    EXPECT_EQ(textOf(page.textCtrls[2]), "string");
}

// With one text only row 0 exists. checkTextCtrl, eraseTextCtrlContent and appendTextToWidget all
// throw the same message for row 1, and the output string and row 0's text stay as they were.
TEST_F(HeaderPage, TheRowCommandsNameARowAShortPageLacks)
{
    HeaderInterface page(notebook, makeTexts(1));
    page.setTextCtrl(slotWithHeaders());
    const std::string missing = "Header row 1 does not exist: the page has 1 row";
    std::string out = "kept";
    expectError<std::runtime_error>([&] { page.checkTextCtrl(1, ScoreName, out); }, missing);
    EXPECT_EQ(out, "kept");
    expectError<std::runtime_error>([&] { page.eraseTextCtrlContent(1); }, missing);
    expectError<std::runtime_error>([&] { page.appendTextToWidget("x", 1); }, missing);
    EXPECT_EQ(textOf(page.textCtrls[0]), "Campaign with shop");
}
} // namespace
