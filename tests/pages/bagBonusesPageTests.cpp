/*
 * Exercises the bag bonuses page. It lays out one label and one text box per text it is given,
 * three pairs to a line, shows as many counters as it has rows for, and reads typed text back into
 * those counters. Rows past the counters are neither filled nor parsed. An empty row stops the
 * parse after the rows before it are stored. Counters display as signed 32-bit values and parse
 * back to the same unsigned ones. A last test checks that scrolling can bring the bottom row into
 * view.
 */
#include "pageFixture.h"

#include "gameSave/gameSlotData.h"
#include "pages/bagBonusesInterface.h"

#include <stdexcept>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
using BagBonusesPage = PageFixture;

// countersFrom(10, 3) gives {10, 11, 12}.
std::vector<std::uint32_t> countersFrom(std::uint32_t first, std::size_t count)
{
    std::vector<std::uint32_t> counters;
    for (std::size_t i = 0; i < count; ++i)
    {
        counters.push_back(first + static_cast<std::uint32_t>(i));
    }
    return counters;
}

// Columns step 320 pixels with each text box 128 to the right of its label, and lines step 48 from
// y 96. So text 6 starts the third line at y 96 + 2 × 48 = 192, and text 5 ends the second at
// (800, 144).
TEST_F(BagBonusesPage, RowsFillLinesOfThreeWithoutLimit)
{
    BagBonusesInterface page(notebook, makeTexts(7));
    ASSERT_EQ(page.textCtrls.size(), 7u);
    ASSERT_EQ(page.staticTexts.size(), 7u);

    EXPECT_EQ(page.staticTexts[0]->GetPosition(), wxPoint(32, 96));
    EXPECT_EQ(page.textCtrls[0]->GetPosition(), wxPoint(160, 96));
    EXPECT_EQ(page.staticTexts[2]->GetPosition(), wxPoint(672, 96));
    EXPECT_EQ(page.textCtrls[2]->GetPosition(), wxPoint(800, 96));
    EXPECT_EQ(page.textCtrls[5]->GetPosition(), wxPoint(800, 144));
    EXPECT_EQ(page.staticTexts[6]->GetPosition(), wxPoint(32, 192));
    EXPECT_EQ(page.textCtrls[6]->GetPosition(), wxPoint(160, 192));
    EXPECT_EQ(page.staticTexts[6]->GetLabel(), "label 6");
    for (const wxTextCtrl* textCtrl : page.textCtrls)
    {
        EXPECT_EQ(textCtrl->GetSize(), wxSize(128, 24));
        EXPECT_EQ(textOf(textCtrl), "0");
    }
}

TEST_F(BagBonusesPage, ThePageWorksOnAsManyRowsAsBothHave)
{
    const struct
    {
        std::size_t counters;
        std::size_t shownRows;
    } cases[] = {{4, 4}, {8, 6}, {0, 0}, {6, 6}};
    // With 8 counters on 6 rows only the first 6 are shown and read, so counters 6 and 7 keep 1006
    // and 1007; with 0 counters every row stays empty.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.counters) + " counters on six rows");
        BagBonusesInterface page(notebook, makeTexts(6));

        GameSlotData shown;
        shown.bagBonuses = countersFrom(10, c.counters);
        page.setTextCtrl(shown);
        for (std::size_t row = 0; row < 6; ++row)
        {
            const std::string expected = row < c.shownRows ? std::to_string(10 + row) : "";
            EXPECT_EQ(textOf(page.textCtrls[row]), expected) << "row " << row;
        }

        // Rows beyond the counters are neither tested nor read, whatever they hold.
        for (std::size_t row = 0; row < 6; ++row)
        {
            // Rows past the counters get "junk", which would fail the parse if it were read.
            typeInto(page.textCtrls[row], row < c.shownRows ? std::to_string(50 + row) : "junk");
        }
        GameSlotData parsed;
        parsed.bagBonuses = countersFrom(1000, c.counters);
        page.checkTextCtrl(parsed);
        ASSERT_EQ(parsed.bagBonuses.size(), c.counters);
        for (std::size_t i = 0; i < c.counters; ++i)
        {
            EXPECT_EQ(parsed.bagBonuses[i], i < c.shownRows ? 50 + i : 1000 + i) << "counter " << i;
        }
    }
}

TEST_F(BagBonusesPage, AnEmptyRowIsNamedAndStopsTheParse)
{
    const struct
    {
        std::size_t rows;
        std::size_t counters;
        std::size_t emptyRow;
    } cases[] = {{6, 4, 2}, {12, 12, 11}, {6, 6, 0}};
    // The message counts rows from 0. Counters before the empty row are already stored, while it
    // and every later one keep their 1000-based values. With the empty row at 0, nothing changes.
    for (const auto& c : cases)
    {
        SCOPED_TRACE("empty row " + std::to_string(c.emptyRow));
        BagBonusesInterface page(notebook, makeTexts(c.rows));
        for (std::size_t row = 0; row < c.rows; ++row)
        {
            typeInto(page.textCtrls[row], row == c.emptyRow ? "" : std::to_string(50 + row));
        }

        GameSlotData slot;
        slot.bagBonuses = countersFrom(1000, c.counters);
        expectError<std::runtime_error>([&] { page.checkTextCtrl(slot); },
                                        "bonusesInBag item (wxTextCtrl) number " +
                                            std::to_string(c.emptyRow) + " is empty.");
        for (std::size_t i = 0; i < c.counters; ++i)
        {
            EXPECT_EQ(slot.bagBonuses[i], i < c.emptyRow ? 50 + i : 1000 + i) << "counter " << i;
        }
    }
}

TEST_F(BagBonusesPage, CountersUseThe32BitRule)
{
    BagBonusesInterface page(notebook, makeTexts(6));
    GameSlotData shown;
    shown.bagBonuses = {4294967295u, 2147483648u, 0, 1};
    // 4294967295 and 2147483648 show as -1 and -2147483648, and reading them back restores the
    // same unsigned values.
    page.setTextCtrl(shown);
    EXPECT_EQ(textOf(page.textCtrls[0]), "-1");
    EXPECT_EQ(textOf(page.textCtrls[1]), "-2147483648");

    GameSlotData parsed;
    // Four counters, so only the four rows that show values are read, and all four sevens must be
    // overwritten.
    parsed.bagBonuses.assign(4, 7);
    page.checkTextCtrl(parsed);
    EXPECT_EQ(parsed.bagBonuses, shown.bagBonuses);

    // One past the largest 32-bit value is refused as out of range, and text that is no number as
    // invalid.
    typeInto(page.textCtrls[3], "4294967296");
    expectError<std::out_of_range>([&] { page.checkTextCtrl(parsed); }, "stoul");
    typeInto(page.textCtrls[3], "many");
    expectError<std::invalid_argument>([&] { page.checkTextCtrl(parsed); }, "stoul");
}

TEST_F(BagBonusesPage, ScrollingReachesTheLastRow)
{
    BagBonusesInterface page(notebook, makeTexts(30));
    frame->SetSize(wxSize(1100, 400));
    frame->SendSizeEvent();
    // The toolkit sizes the notebook page asynchronously: let it settle.
    for (int i = 0; i < 100 && page.panel->GetClientSize().y < 200; ++i)
    {
        // At most 100 rounds of 10 ms, ending once the panel is at least 200 pixels tall.
        wxTheApp->Yield();
        wxMilliSleep(10);
    }

    int stepX = -1;
    int stepY = -1;
    page.panel->GetScrollPixelsPerUnit(&stepX, &stepY);
    EXPECT_EQ(stepX, 0);
    EXPECT_GT(stepY, 0);

    wxTextCtrl* last = page.textCtrls.back();
    // Thirty texts fill ten lines, so the last box ends 96 + 9 × 48 + 24 = 552 pixels down, and
    // the widest line reaches 800 + 128.
    const int lastBottom = 96 + 9 * 48 + 24;
    EXPECT_GE(page.panel->GetVirtualSize().y, lastBottom);
    EXPECT_GE(page.panel->GetVirtualSize().x, 800 + 128);

    const int clientHeight = page.panel->GetClientSize().y;
    ASSERT_GE(clientHeight, 200);
    ASSERT_LT(clientHeight, lastBottom) << "the last row must start out of view";
    EXPECT_GT(last->GetPosition().y + 24, clientHeight);

    // Scroll takes steps, not pixels; a step count beyond the end stops at the end.
    page.panel->Scroll(0, lastBottom);
    // Positions are now relative to the visible area, so the last box must lie wholly within the
    // client height.
    const wxPoint onScreen = last->GetPosition();
    EXPECT_GE(onScreen.y, 0);
    EXPECT_LE(onScreen.y + 24, page.panel->GetClientSize().y);
}
} // namespace
