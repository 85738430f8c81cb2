/*
 * Checks the behaviour shared by every FieldPage: the header, game objects and bag bonuses pages.
 * Each page is built from some number of texts and shows a record, and applying stores typed rows
 * back into a record or throws with a reason. The tests cover pages built with fewer texts than
 * their record needs and how rows are named. They also check that verdictOf, the check made as
 * text is typed, agrees with readRow, the read made when applying, row by row.
 */
#include "pageFixture.h"

#include "gameSave/gameSlotData.h"
#include "pages/bagBonusesInterface.h"
#include "pages/fieldPage.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"

#include <memory>
#include <stdexcept>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
using FieldPages = PageFixture;

// objectValue4 of 2.5 is shown as "2.500000", with six decimals.
GameSlotData sampleSlot()
{
    GameSlotData slot;
    slot.campaignInfos = "Campaign with shop";
    slot.scoreAndCoinsInfos = "Score: 1 - Coins: 2";
    slot.campaignType = 1;
    slot.objectValue1 = 2;
    slot.skillLevel = 2;
    slot.objectValue3 = 3;
    slot.objectValue4 = 2.5;
    slot.bagBonuses = {7, 8, 9, 10, 11, 12};
    return slot;
}

// A page built from fewer texts than its record has rows shows the rows it
// has; applying stores the rows before the first it lacks and names that one,
// except on the bag bonuses page, which reads only the counters it shows.
TEST_F(FieldPages, AShortPageShowsTheRowsItHasAndApplyingNamesTheFirstItLacks)
{
    struct Case
    {
        const char* page;
        std::size_t texts;
        std::function<std::unique_ptr<FieldPage>(wxNotebook*, const TextsBlocks&)> make;
        std::vector<std::string> shown;
        // Empty: applying reads every row the page has.
        std::string missing;
        std::function<void(const GameSlotData&)> expectStored;
    };
    // The header record reads two rows, so a one-text page stores campaignInfos and stops at row
    // 1. The game objects page stops at row 5, racketSize. The bag page shows and reads four of
    // six counters and leaves the last two at 0.
    const Case cases[] = {
        {"header",
         1,
         [](wxNotebook* book, const TextsBlocks& texts)
         { return std::make_unique<HeaderInterface>(book, texts); },
         {"Campaign with shop"},
         "Header row 1 does not exist: the page has 1 row",
         [](const GameSlotData& stored)
         {
             EXPECT_EQ(stored.campaignInfos, "Campaign with shop");
             EXPECT_EQ(stored.scoreAndCoinsInfos, GameSlotData().scoreAndCoinsInfos);
         }},
        {"game objects",
         5,
         [](wxNotebook* book, const TextsBlocks& texts)
         { return std::make_unique<GameObjectsInterface>(book, texts); },
         {"1", "2", "2", "3", "2.500000"},
         "Game objects row 5 (racketSize) does not exist: the page has 5 rows",
         [](const GameSlotData& stored)
         {
             EXPECT_EQ(stored.campaignType, 1u);
             EXPECT_EQ(stored.objectValue3, 3u);
             EXPECT_EQ(stored.objectValue4, 2.5);
             EXPECT_EQ(stored.racketSize, GameSlotData().racketSize);
         }},
        {"bag bonuses",
         4,
         [](wxNotebook* book, const TextsBlocks& texts)
         { return std::make_unique<BagBonusesInterface>(book, texts); },
         {"7", "8", "9", "10"},
         "",
         [](const GameSlotData& stored) {
             EXPECT_EQ(stored.bagBonuses, (std::vector<std::uint32_t>{7, 8, 9, 10, 0, 0}));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        const std::unique_ptr<FieldPage> page = c.make(notebook, makeTexts(c.texts));
        ASSERT_EQ(page->textCtrls.size(), c.texts);
        page->showRecord(sampleSlot());
        for (std::size_t row = 0; row < c.texts; ++row)
        {
            EXPECT_EQ(textOf(page->textCtrls[row]), c.shown[row]) << "row " << row;
        }
        // Showing a record does not count as an edit.
        EXPECT_FALSE(page->anyEdited());

        GameSlotData stored;
        // Six counters, so the bag bonuses page has counters to fill; the other pages leave them
        // alone.
        stored.bagBonuses.assign(6, 0);
        if (c.missing.empty())
        {
            page->checkTextCtrl(stored);
        }
        else
        {
            // Rows before the missing one are already stored when this throws, as expectStored
            // then checks.
            expectError<std::runtime_error>([&] { page->checkTextCtrl(stored); }, c.missing);
        }
        c.expectStored(stored);
        const StoredRows rows = page->storedRows(stored);
        EXPECT_EQ(rows.count, c.texts);
        // storedRows counts the rows the page has, and is complete only when applying needed no
        // row it lacks.
        EXPECT_EQ(rows.complete, c.missing.empty());
    }
}

// The label of a row, and "row N" for one the page has no label for; the
// edited rows are named the same way.
TEST_F(FieldPages, RowsAreNamedByTheirLabelsOrByTheirNumber)
{
    // A game objects page with two labelled texts; labelOf falls back to the number for any row
    // past them.
    GameObjectsInterface page(notebook, makeTexts({"Campaign", "Value"}));
    EXPECT_EQ(page.labelOf(1), "Value");
    EXPECT_EQ(page.labelOf(7), "row 7");
    // Clearing the label pointer makes row 0 unlabelled, so it is named by number.
    page.staticTexts[0] = nullptr;
    EXPECT_EQ(page.labelOf(0), "row 0");

    page.showRecord(GameSlotData());
    typeInto(page.textCtrls[0], "2");
    typeInto(page.textCtrls[1], "3");
    // Edited rows are listed in row order, each under the same name labelOf gives.
    EXPECT_EQ(page.editedLabels(), (std::vector<std::string>{"row 0", "Value"}));
}

// One reading for every use: what checking as typed says and what applying
// stores or throws agree, field by field, on every page.
TEST_F(FieldPages, CheckingAsTypedAgreesWithApplying)
{
    HeaderInterface header(notebook, makeTexts(2));
    GameObjectsInterface objects(notebook, makeTexts(9));
    BagBonusesInterface bag(notebook, makeTexts(6));
    // The header's second row takes free text, but the first may not be empty; the game objects
    // rows accept a decimal in row 4 and a negative number in row 8.
    const struct
    {
        FieldPage* page;
        std::size_t row;
        std::string text;
        bool reads;
    } cases[] = {
        {&header, 0, "", false},        {&header, 1, "any text", true}, {&objects, 0, "abc", false},
        {&objects, 4, "1.25", true},    {&objects, 8, "-3", true},      {&objects, 1, "", false},
        {&bag, 5, "4294967296", false}, {&bag, 2, "42", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text + " in row " + std::to_string(c.row));
        c.page->showRecord(sampleSlot());
        typeInto(c.page->textCtrls[c.row], c.text);
        const FieldVerdict verdict = c.page->verdictOf(c.row);
        EXPECT_EQ(verdict.state == FieldState::Error, !c.reads);
        // Each case reads into a fresh record, so an earlier case's stored values cannot affect
        // this one.
        GameSlotData slot = sampleSlot();
        if (c.reads)
        {
            EXPECT_NO_THROW(c.page->readRow(c.row, slot));
        }
        else
        {
            try
            {
                c.page->readRow(c.row, slot);
                ADD_FAILURE() << "read without error";
            }
            catch (const std::exception& error)
            {
                // The verdict's reason must be word for word the message applying throws.
                EXPECT_EQ(error.what(), verdict.reason);
            }
        }
    }
}
} // namespace
