/*
 * Tests the frame's menu bar through the FrameTest fixture: the menus' order and labels, the fixed
 * ids of their items, how the value presets write into one game objects field, and the functions
 * that give each label a mnemonic. The tests open the menus with choose() and read any handler
 * output through logMark() and logSince(), so each check covers both the fields and the log.
 */
#include "frameFixture.h"

#include "frame/menuMnemonics.h"

#include <wx/menu.h>

#include <vector>

namespace
{
// GetItemLabel keeps the '&' mnemonic markers and the tab-separated shortcut, so the comparisons
// below check both. utf8_string keeps the ellipsis of "Compare…" intact for comparison with
// std::string.
std::vector<std::string> labelsOf(const wxMenu* menu)
{
    std::vector<std::string> labels;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        labels.push_back(item->GetItemLabel().utf8_string());
    }
    return labels;
}
} // namespace

TEST_F(FrameTest, MenuTreeHasItsLabelsInOrder)
{
    const wxMenuBar* bar = frame->GetMenuBar();
    // This is an ASSERT so that indices 0 to 3 below are valid before they are read.
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    // GetMenuLabelText strips mnemonics; GetMenuLabel below returns the raw label, which is how
    // "&Edit" differs from the fixed menus.
    EXPECT_EQ(bar->GetMenuLabelText(0), "Saves");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Set values");
    EXPECT_EQ(bar->GetMenuLabelText(2), "Checking");
    EXPECT_EQ(bar->GetMenuLabelText(3), "Edit");
    // The fixed menus keep their labels exactly; the added one has a mnemonic.
    EXPECT_EQ(bar->GetMenuLabel(0), "Saves");
    EXPECT_EQ(bar->GetMenuLabel(1), "Set values");
    EXPECT_EQ(bar->GetMenuLabel(2), "Checking");
    EXPECT_EQ(bar->GetMenuLabel(3), "&Edit");

    using Labels = std::vector<std::string>;
    const MenuBar& menus = frame->menuBar;
    // The fixed items first, then the commands added beside them, which carry
    // a mnemonic and show their shortcut.
    EXPECT_EQ(labelsOf(menus.savesMenu),
              (Labels{"Load game save", "Save game save", "&Save\tCtrl+S", "&Restore a backup",
                      "&Compare…\tCtrl+Shift+C"}));
    EXPECT_EQ(labelsOf(menus.editMenu), (Labels{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y"}));
    EXPECT_EQ(labelsOf(menus.setValuesMenu),
              (Labels{"Set skill level", "Set racket size", "Set rim even", "Set campaign type",
                      "Set headers strings"}));
    EXPECT_EQ(labelsOf(menus.checkingMenu),
              (Labels{"Check current save", "Set slot infos before saving"}));
    EXPECT_EQ(labelsOf(menus.skillLevelMenu),
              (Labels{"Set skill to easy", "Set skill to medium", "Set skill to hard"}));
    EXPECT_EQ(labelsOf(menus.racketSizeMenu),
              (Labels{"Small racket", "Medium racket", "LargeRacket"}));
    EXPECT_EQ(labelsOf(menus.rimEvenMenu),
              (Labels{"No rim at all", "1 rim even", "2 rim even", "3 rim even"}));
    EXPECT_EQ(labelsOf(menus.campaignTypeMenu),
              (Labels{"Campaign with shop", "Campaign without shop"}));
    EXPECT_EQ(labelsOf(menus.headersStringsMenu), (Labels{"Campaign header", "Score header"}));
}

TEST_F(FrameTest, MenuItemsCarryTheirFixedIdsAndNoHelp)
{
    const struct
    {
        const char* label;
        int id;
    } items[] = {
        {"Load game save", 200},     {"Save game save", 201},
        {"Check current save", 220}, {"Set slot infos before saving", 230},
        {"Set skill to easy", 240},  {"Set skill to medium", 241},
        {"Set skill to hard", 242},  {"Small racket", 250},
        {"Medium racket", 251},      {"LargeRacket", 252},
        {"No rim at all", 260},      {"1 rim even", 261},
        {"2 rim even", 262},         {"3 rim even", 263},
        {"Campaign with shop", 270}, {"Campaign without shop", 271},
        {"Campaign header", 280},    {"Score header", 281},
    };
    const wxMenuBar* bar = frame->GetMenuBar();
    for (const auto& expected : items)
    {
        SCOPED_TRACE(expected.label);
        // FindItem searches submenus too, so the presets nested under "Set values" are found by id
        // alone.
        const wxMenuItem* item = bar->FindItem(expected.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), expected.label);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_TRUE(item->GetHelp().empty());
    }
    ASSERT_EQ(frame->menuBar.rimItems.size(), 4u);
    // rimItems is indexed in menu order, so its first entry is the "No rim at all" item.
    EXPECT_EQ(frame->menuBar.rimItems[0]->GetId(), 260);
}

// Every preset id must reach its handler with its own id: the value written
// is computed from it.
TEST_F(FrameTest, PresetsWriteTheirValueIntoTheirRowOnly)
{
    const struct
    {
        int id;
        std::size_t row;
        // The value follows the id's place in its group: 242 is the third skill item and writes
        // "2", while 262, the third rim item, writes "1" because the rim values start at -1.
        const char* value;
    } presets[] = {
        {240, 2, "0"},  {241, 2, "1"}, {242, 2, "2"}, {250, 5, "0"}, {251, 5, "1"}, {252, 5, "2"},
        {260, 8, "-1"}, {261, 8, "0"}, {262, 8, "1"}, {263, 8, "2"}, {270, 0, "0"}, {271, 0, "1"},
    };
    auto& fields = frame->gameObjectsPage.textCtrls;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.id);
        for (wxTextCtrl* field : fields)
        {
            // Filling every row with "17" makes any write outside the expected row show up as a
            // changed value.
            type(field, "17");
        }
        const std::size_t mark = logMark();
        choose(preset.id);
        for (std::size_t row = 0; row < fields.size(); ++row)
        {
            EXPECT_EQ(text(fields[row]), row == preset.row ? preset.value : "17") << "row " << row;
        }
        // The log must stay empty because a preset only sets a field's text.
        EXPECT_EQ(logSince(mark), "");
    }
}

TEST_F(FrameTest, PresetsLeaveTheCurrentSlotAlone)
{
    const unsigned skillBefore = frame->slotData.slot.skillLevel;
    // Choosing the same preset twice must still give the same single value.
    choose(SkillHardId);
    choose(SkillHardId);
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls[2]), "2");
    // The preset changes only the shown field, not the slot's stored value.
    EXPECT_EQ(frame->slotData.slot.skillLevel, skillBefore);
}

TEST_F(FrameTest, SubmenuEntriesRunNoHandler)
{
    const wxMenu* setValues = frame->menuBar.setValuesMenu;
    const std::size_t mark = logMark();
    for (const wxMenuItem* entry : setValues->GetMenuItems())
    {
        // Every entry of "Set values" must be a submenu; a plain item here would make the
        // empty-log check meaningless.
        ASSERT_TRUE(entry->IsSubMenu());
        choose(entry->GetId());
    }
    EXPECT_EQ(logSince(mark), "");
    // Row 2 still reads "1", so no skill preset ran when the submenu ids were chosen.
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls[2]), "1");
}

// Each label of a group takes a letter no other label has: its own mnemonic,
// else the first free letter starting one of its words, else any free letter.
TEST(MenuMnemonics, EachLabelTakesALetterNoOtherHas)
{
    using Labels = std::vector<wxString>;
    const struct
    {
        Labels labels;
        // For example, "Set skill to medium" cannot use 's' (taken by the first label), so it
        // takes the 't' of "to". "ur" finds both its letters taken and keeps no mnemonic.
        Labels withKeys;
    } groups[] = {
        {{"Saves", "Set values", "Checking", "&Edit"},
         {"&Saves", "Set &values", "&Checking", "&Edit"}},
        {{"Load game save", "Save game save", "&Save\tCtrl+S", "&Restore a backup"},
         {"&Load game save", "Save &game save", "&Save\tCtrl+S", "&Restore a backup"}},
        {{"Set skill to easy", "Set skill to medium", "Set skill to hard"},
         {"&Set skill to easy", "Set skill &to medium", "Set skill to &hard"}},
        {{"No rim at all", "1 rim even", "2 rim even"},
         {"&No rim at all", "&1 rim even", "&2 rim even"}},
        // A plain '&' is no mnemonic; a label with no free letter keeps none.
        {{"R&&D", "Run", "ur", "ru"}, {"&R&&D", "R&un", "ur", "ru"}},
        {{"Open\tCtrl+O", "Other"}, {"&Open\tCtrl+O", "O&ther"}},
    };
    for (const auto& group : groups)
    {
        EXPECT_EQ(withMnemonics(group.labels), group.withKeys) << group.labels.front();
    }
    // '&' becomes '_', a literal '_' is doubled, and "&&" becomes a single '&'.
    EXPECT_EQ(gtkMnemonicLabel("&Save my_slot && more"), "_Save my__slot & more");
    // mnemonicOf skips the escaped "&&" and returns the letter after the lone '&' in lower case,
    // so 'Ü' gives 'ü'.
    EXPECT_EQ(mnemonicOf("R&&D and &Ünits"), wxUniChar(L'\u00fc'));
}
