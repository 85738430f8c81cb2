/*
 * Checks the game-objects page in the fixture's notebook. The page lays out nine label and field
 * rows from a TextsBlocks, shows a GameSlotData record with setTextCtrlData, parses its fields
 * back with checkTextCtrl, and replaces a single field with setValue. Eight rows hold integers
 * that integerField widens to long long so one table can list their cases. Row 4 holds the real
 * objectValue4 and is compared on its own. Before each case, fillAll resets every field so that
 * only the row under test carries that case's text.
 */
#include "pageFixture.h"

#include "gameSave/gameSlotData.h"
#include "pages/bagBonusesInterface.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"

#include <climits>
#include <stdexcept>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
using GameObjectsPage = PageFixture;

// The record field of each row, widened so one table can hold all integer rows.
long long integerField(const GameSlotData& slot, std::size_t row)
{
    // Row 4 has no case because objectValue4 is a double that the tests compare directly. The
    // default adds a failure and returns 0, so a wrong row number fails loudly instead of reading
    // some other field.
    switch (row)
    {
    case 0:
        return slot.campaignType;
    case 1:
        return static_cast<long long>(slot.objectValue1);
    case 2:
        return slot.skillLevel;
    case 3:
        return slot.objectValue3;
    case 5:
        return slot.racketSize;
    case 6:
        return slot.objectValue6;
    case 7:
        return slot.objectValue7;
    case 8:
        return slot.rimCount;
    default:
        ADD_FAILURE() << "row " << row << " is not an integer row";
        return 0;
    }
}

// Writing "0" into all nine fields lets every row other than the one under test parse, so a thrown
// error or a wrong value can only come from that row.
void fillAll(GameObjectsInterface& page, const std::string& text)
{
    for (wxTextCtrl* textCtrl : page.textCtrls)
    {
        typeInto(textCtrl, text);
    }
}

TEST_F(GameObjectsPage, RowsStandOnAThreeByThreeGrid)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    ASSERT_EQ(page.textCtrls.size(), 9u);
    ASSERT_EQ(page.staticTexts.size(), 9u);

    const struct
    {
        std::size_t row;
        wxPoint label;
        wxPoint field;
    } rows[] = {{0, {32, 96}, {160, 96}},
                {2, {672, 96}, {800, 96}},
                {4, {352, 144}, {480, 144}},
                {8, {672, 192}, {800, 192}}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE("row " + std::to_string(r.row));
        EXPECT_EQ(page.staticTexts[r.row]->GetPosition(), r.label);
        // makeTexts(9) loads "label 0" to "label 8", and each row takes the text of the same index
        // as its label.
        EXPECT_EQ(page.staticTexts[r.row]->GetLabel(), "label " + std::to_string(r.row));
        EXPECT_EQ(page.textCtrls[r.row]->GetPosition(), r.field);
        EXPECT_EQ(page.textCtrls[r.row]->GetSize(), wxSize(128, 24));
        EXPECT_EQ(page.textCtrls[r.row]->GetParent(), page.panel);
    }
    // Before any record is shown, each field starts as "0", so a fresh page can be parsed straight
    // away.
    for (const wxTextCtrl* textCtrl : page.textCtrls)
    {
        EXPECT_EQ(textOf(textCtrl), "0");
    }
}

// Texts beyond the ninth are ignored, and the rows still take their labels from the first nine
// texts.
TEST_F(GameObjectsPage, ElevenTextsGiveNineRows)
{
    GameObjectsInterface page(notebook, makeTexts(11));
    EXPECT_EQ(page.textCtrls.size(), 9u);
    EXPECT_EQ(page.staticTexts.size(), 9u);
    EXPECT_EQ(page.staticTexts[8]->GetLabel(), "label 8");
}

// Each page adds itself to the notebook as it is built, so the tab order follows construction
// order and the first tab added stays selected.
TEST_F(GameObjectsPage, ThreePagesMakeThreeTabsWithTheFirstSelected)
{
    HeaderInterface headers(notebook, makeTexts(2));
    GameObjectsInterface objects(notebook, makeTexts(9));
    BagBonusesInterface bag(notebook, makeTexts(6));

    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), "Game save headers");
    EXPECT_EQ(notebook->GetPageText(1), "Game objects");
    EXPECT_EQ(notebook->GetPageText(2), "Bag bonuses");
    EXPECT_EQ(notebook->GetPage(0), headers.panel);
    EXPECT_EQ(notebook->GetPage(1), objects.panel);
    EXPECT_EQ(notebook->GetPage(2), bag.panel);
    EXPECT_EQ(notebook->GetSelection(), 0);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(notebook->GetPageImage(i), wxNotebook::NO_IMAGE);
    }

    // Only the bag-bonuses panel is checked as a scrolled window; it scrolls vertically but not
    // horizontally.
    EXPECT_EQ(bag.panel->GetName(), "bag bonuses panel");
    EXPECT_TRUE(bag.panel->HasFlag(wxVSCROLL));
    EXPECT_FALSE(bag.panel->HasFlag(wxHSCROLL));
}

// Every field holds "0", so parsing gives zero in each integer field and 0.0 in objectValue4.
TEST_F(GameObjectsPage, AFreshPageParsesToZeros)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    GameSlotData slot;
    page.checkTextCtrl(slot);
    for (const std::size_t row : {0, 1, 2, 3, 5, 6, 7, 8})
    {
        EXPECT_EQ(integerField(slot, row), 0) << "row " << row;
    }
    EXPECT_EQ(slot.objectValue4, 0.0);
}

// Showing writes integer fields as signed 32-bit text except objectValue1. For example,
// campaignType 4294967295 is shown as "-1" and objectValue3 2147483648 as "-2147483648", while the
// double shows six decimals, "2.500000". Parsing "-1" back into campaignType wraps to 4294967295
// again, so the round trip still matches.
TEST_F(GameObjectsPage, ShowingAndParsingGiveTheSameRecord)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    GameSlotData shown;
    shown.campaignType = 4294967295u;
    shown.objectValue1 = 5000000000ull;
    shown.skillLevel = 2;
    shown.objectValue3 = 2147483648u;
    shown.objectValue4 = 2.5;
    shown.racketSize = 0;
    shown.objectValue6 = 7;
    shown.objectValue7 = 3;
    shown.rimCount = -1;

    // Showing twice must not double any text.
    page.setTextCtrlData(shown);
    page.setTextCtrlData(shown);
    const char* const expected[] = {"-1", "5000000000", "2", "-2147483648", "2.500000",
                                    "0",  "7",          "3", "-1"};
    for (std::size_t row = 0; row < 9; ++row)
    {
        EXPECT_EQ(textOf(page.textCtrls[row]), expected[row]) << "row " << row;
    }

    GameSlotData parsed;
    page.checkTextCtrl(parsed);
    for (const std::size_t row : {0, 1, 2, 3, 5, 6, 7, 8})
    {
        EXPECT_EQ(integerField(parsed, row), integerField(shown, row)) << "row " << row;
    }
    EXPECT_EQ(parsed.objectValue4, 2.5);
}

// Rows 0, 1 and 2 read like std::stoul: leading blanks and a plus sign are accepted, and reading
// stops at the first non-digit, so "7 apples" gives 7 and "3.7" gives 3. Row 8 narrows to a signed
// 32-bit value: 4294967293 − 2^32 = −3, and 2147483648 becomes INT_MIN. Row 1 keeps values above
// 32 bits. On row 2, "-4294967295" stores 1, the low 32 bits of that negative number.
TEST_F(GameObjectsPage, EachRowReadsWithItsOwnRule)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    const struct
    {
        std::size_t row;
        const char* text;
        long long stored;
    } integerCases[] = {
        {8, "-1", -1},
        {8, "-3", -3},
        {8, "4294967293", -3},
        {8, "2147483648", INT_MIN},
        {0, "-1", 4294967295ll},
        {0, "  7", 7},
        {0, "+7", 7},
        {0, "7 apples", 7},
        {0, "3.7", 3},
        {1, "4294967296", 4294967296ll},
        {2, "-4294967295", 1},
    };
    for (const auto& c : integerCases)
    {
        SCOPED_TRACE("row " + std::to_string(c.row) + " text '" + c.text + "'");
        fillAll(page, "0");
        typeInto(page.textCtrls[c.row], c.text);
        GameSlotData slot;
        page.checkTextCtrl(slot);
        EXPECT_EQ(integerField(slot, c.row), c.stored);
    }

    // Row 4 reads a double, accepting exponents, negative values and the six-decimal text that
    // showing produces.
    const struct
    {
        const char* text;
        double stored;
    } realCases[] = {{"3.7", 3.7}, {"1e3", 1000.0}, {"-1", -1.0}, {"2.500000", 2.5}};
    for (const auto& c : realCases)
    {
        SCOPED_TRACE(std::string("row 4 text '") + c.text + "'");
        fillAll(page, "0");
        typeInto(page.textCtrls[4], c.text);
        GameSlotData slot;
        page.checkTextCtrl(slot);
        EXPECT_EQ(slot.objectValue4, c.stored);
    }
}

// The integer rows report std::stoul's own errors, so both the type and the "stoul" text are
// checked. Row 4 uses another reader, so only the exception type is checked there.
TEST_F(GameObjectsPage, UnreadableTextsRaiseTheRulesErrors)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    GameSlotData slot;
    const auto parse = [&] { page.checkTextCtrl(slot); };

    fillAll(page, "0");
    // Row 0 refuses a value one past the 32-bit maximum, although row 1 accepts it.
    typeInto(page.textCtrls[0], "4294967296");
    expectError<std::out_of_range>(parse, "stoul");

    fillAll(page, "0");
    typeInto(page.textCtrls[0], "seven");
    expectError<std::invalid_argument>(parse, "stoul");

    // Blanks make a field that is not empty but holds no number.
    fillAll(page, "0");
    typeInto(page.textCtrls[6], "   ");
    expectError<std::invalid_argument>(parse, "stoul");

    fillAll(page, "0");
    typeInto(page.textCtrls[4], "seven");
    EXPECT_THROW(parse(), std::invalid_argument);

    fillAll(page, "0");
    // 1e400 is beyond the range of a double, so the reader raises out_of_range rather than
    // invalid_argument.
    typeInto(page.textCtrls[4], "1e400");
    EXPECT_THROW(parse(), std::out_of_range);
}

// Rows are parsed in order and written into the record one by one. Row 5 is empty and raises the
// runtime_error before row 7's bad text is reached. Rows 0 to 4 keep their parsed values, and rows
// 5 to 8 keep those of a default-constructed record.
TEST_F(GameObjectsPage, AParseStopsAtTheFirstBadRowKeepingTheRowsBefore)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    const char* const texts[] = {"1", "5000000000", "2", "3", "4.5", "", "6", "not a number", "2"};
    for (std::size_t row = 0; row < 9; ++row)
    {
        typeInto(page.textCtrls[row], texts[row]);
    }

    const GameSlotData untouched;
    GameSlotData slot;
    expectError<std::runtime_error>([&] { page.checkTextCtrl(slot); }, "wxTextCtrl of is empty.");

    EXPECT_EQ(slot.campaignType, 1u);
    EXPECT_EQ(slot.objectValue1, 5000000000ull);
    EXPECT_EQ(slot.skillLevel, 2u);
    EXPECT_EQ(slot.objectValue3, 3u);
    EXPECT_EQ(slot.objectValue4, 4.5);
    for (const std::size_t row : {5, 6, 7, 8})
    {
        EXPECT_EQ(integerField(slot, row), integerField(untouched, row)) << "row " << row;
    }
}

// Each row first holds 10 + row, and row 2 is retyped as "17". setValue must then replace that
// text rather than append to it. An unsigned 4294967295 is shown as "-1", the same way
// setTextCtrlData shows campaignType.
TEST_F(GameObjectsPage, APresetReplacesOneFieldOnly)
{
    GameObjectsInterface page(notebook, makeTexts(9));
    for (std::size_t row = 0; row < 9; ++row)
    {
        typeInto(page.textCtrls[row], std::to_string(10 + row));
    }
    typeInto(page.textCtrls[2], "17");

    page.setValue(2, 2u);
    EXPECT_EQ(textOf(page.textCtrls[2]), "2");
    page.setValue(8, -1);
    EXPECT_EQ(textOf(page.textCtrls[8]), "-1");
    page.setValue(0, 4294967295u);
    EXPECT_EQ(textOf(page.textCtrls[0]), "-1");

    for (const std::size_t row : {1, 3, 4, 5, 6, 7})
    {
        EXPECT_EQ(textOf(page.textCtrls[row]), std::to_string(10 + row)) << "row " << row;
    }

    // An empty field takes the value as well.
    typeInto(page.textCtrls[5], "");
    page.setValue(5, 1u);
    EXPECT_EQ(textOf(page.textCtrls[5]), "1");
}

// With five texts the page has only five rows, and row 4 keeps the place it has on a full page.
// setValue on a missing row throws a message naming the row, its field and the row count, while
// rows that exist still take values.
TEST_F(GameObjectsPage, SetValueNamesARowAShortPageLacks)
{
    GameObjectsInterface page(notebook, makeTexts(5));
    ASSERT_EQ(page.textCtrls.size(), 5u);
    EXPECT_EQ(page.textCtrls[4]->GetPosition(), wxPoint(480, 144));
    expectError<std::runtime_error>(
        [&] { page.setValue(8, -1); },
        "Game objects row 8 (rimCount) does not exist: the page has 5 rows");
    page.setValue(2, 2u);
    EXPECT_EQ(textOf(page.textCtrls[2]), "2");
}
} // namespace
