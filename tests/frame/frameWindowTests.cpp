/*
 * Tests the main window as the fixture leaves it: its title, size and tab order, the log window's
 * start-up text and flags, the fresh record on the pages, how extra height is shared, and where
 * the saves folder lies. Each test reads the frame after FrameTest::SetUp has shown it and waited
 * for every page to build its fields.
 */
#include "frameFixture.h"

#include "frame/statusLine.h"
#include "support/wideNarrow.h"

#include <wx/notebook.h>

TEST_F(FrameTest, StartsWithTitleSizeAndTabsInOrder)
{
    EXPECT_EQ(frame->GetTitle(), "Saves editor");
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 768));
    ASSERT_EQ(frame->notebook->GetPageCount(), 3u);
    EXPECT_EQ(frame->notebook->GetPageText(0), "Game save headers");
    EXPECT_EQ(frame->notebook->GetPageText(1), "Game objects");
    EXPECT_EQ(frame->notebook->GetPageText(2), "Bag bonuses");
    EXPECT_EQ(frame->GetMenuBar(), frame->menuBar.bar);
}

// The expected text must match exactly: the header line, the preference path found at start-up,
// then one status line per page's texts, each ending with a space before its newline.
TEST_F(FrameTest, LogWindowHoldsTheFiveStartupLines)
{
    const std::string prefPath = toNarrow(startData->prefPathFinder.getPath());
    const std::string expected = "Log window\n"
                                 "Pref path was found: '" +
                                 prefPath +
                                 "' \n"
                                 "Save headers texts loading status: 1 \n"
                                 "Game objects texts loading status: 1 \n"
                                 "Bag bonuses texts loading status: 1 \n";
    EXPECT_EQ(toNarrow(frame->logWindow->GetValue()), expected);
}

TEST_F(FrameTest, LogWindowIsReadOnlyAndMultiLine)
{
    EXPECT_FALSE(frame->logWindow->IsEditable());
    EXPECT_TRUE(frame->logWindow->IsMultiLine());
}

// Only a few rows are sampled: both header texts, game objects rows 2 and 8, and bonus 5. Numbers
// are compared through std::to_string, so a skill level of 1 must show as "1".
TEST_F(FrameTest, ShowsTheFreshRecordOnThePages)
{
    const GameSlotData fresh;
    EXPECT_EQ(text(frame->headerPage.textCtrls[0]), fresh.campaignInfos);
    EXPECT_EQ(text(frame->headerPage.textCtrls[1]), fresh.scoreAndCoinsInfos);
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls[2]), std::to_string(fresh.skillLevel));
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls[8]), std::to_string(fresh.rimCount));
    ASSERT_EQ(frame->bagBonusesPage.textCtrls.size(), fresh.bagBonuses.size());
    EXPECT_EQ(text(frame->bagBonusesPage.textCtrls[5]), std::to_string(fresh.bagBonuses[5]));
}

// At a height of 900 the notebook, log and status line fill the client area between them; at 1100
// the log and status line keep their heights, so all the added height goes to the notebook.
TEST_F(FrameTest, ExtraHeightGoesToTheNotebookOnly)
{
    frame->SetSize(1200, 900);
    frame->Layout();
    const wxSize client = frame->GetClientSize();
    EXPECT_EQ(frame->logWindow->GetSize().GetWidth(), client.GetWidth());
    EXPECT_EQ(frame->notebook->GetSize().GetWidth(), client.GetWidth());
    // The status line under the log takes its own height, and no more.
    EXPECT_EQ(frame->notebook->GetSize().GetHeight() + frame->logWindow->GetSize().GetHeight() +
                  frame->statusLine->GetSize().GetHeight(),
              client.GetHeight());

    const int logHeight = frame->logWindow->GetSize().GetHeight();
    const int statusHeight = frame->statusLine->GetSize().GetHeight();
    frame->SetSize(1200, 1100);
    frame->Layout();
    EXPECT_EQ(frame->logWindow->GetSize().GetHeight(), logHeight);
    EXPECT_EQ(frame->statusLine->GetSize().GetHeight(), statusHeight);
}

TEST_F(FrameTest, SavesFolderIsInsideThePreferenceFolder)
{
    // The path is built by plain string joining, so it matches only if the preference path already
    // ends with a separator.
    EXPECT_EQ(frame->gameSavesPath, startData->prefPathFinder.getPath() + "gameSaves/");
}
