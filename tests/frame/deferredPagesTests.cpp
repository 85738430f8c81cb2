// The pages behind the first tab make their fields after the window is up.
// Nothing that happens before then can tell: a slot opened from the command
// line, a preset chosen at once and a tab chosen at once by keyboard reach
// those pages as they reach built ones, and building them is no change and no
// undo step.
#include "fields/gameObjectRows.h"
#include "frameFixture.h"
#include "slotComparison.h"
#include "slotFiles/slotReading.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <cstdint>

namespace fs = std::filesystem;

namespace
{
class DeferredPages : public FrameTest
{
protected:
    // A new window whose hidden pages have not made their fields yet, as
    // the editor's start leaves it: the event loop has not run since.
    void startAgain()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        frame = new MyFrame(*startData);
        frame->Show(true);
        ASSERT_TRUE(frame->headerPage.built());
        ASSERT_FALSE(frame->gameObjectsPage.built());
        ASSERT_FALSE(frame->bagBonusesPage.built());
        ASSERT_TRUE(frame->gameObjectsPage.textCtrls.empty());
        ASSERT_EQ(frame->notebook->GetPageCount(), 3u);
    }

    wxTextCtrl* skillField() const
    {
        return frame->gameObjectsPage.textCtrls.at(indexOf(GameObjectRow::SkillLevel));
    }
};

TEST_F(DeferredPages, TheEventLoopBuildsThemShowingTheRecordWithoutAChange)
{
    startAgain();
    const std::size_t steps = frame->openSlot.historySteps();
    ASSERT_TRUE(waitFor([this] { return pagesBuilt(); }));
    const GameSlotData fresh;
    EXPECT_EQ(text(skillField()), std::to_string(fresh.skillLevel));
    EXPECT_FALSE(frame->bagBonusesPage.textCtrls.empty());
    EXPECT_TRUE(sameSlot(fresh, frame->openSlot.asShown().record));
    EXPECT_FALSE(frame->openSlot.modified());
    EXPECT_FALSE(frame->openSlot.anyFieldEdited());
    EXPECT_EQ(frame->openSlot.historySteps(), steps);
    EXPECT_FALSE(frame->openSlot.canUndo());
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(UndoId));
}

TEST_F(DeferredPages, ASlotOpenedAtOnceLandsInThem)
{
    const fs::path sample = copySample("gameInProgress.save");
    const GameSlotData expected = readSlotFile(sample).record;
    ASSERT_FALSE(expected.bagBonuses.empty());
    startAgain();
    // As the editor does with a slot named on its command line: right after
    // showing the window, before the event loop runs.
    ASSERT_TRUE(frame->commands.openFromOutside(sample.string()));
    const std::size_t steps = frame->openSlot.historySteps();
    ASSERT_TRUE(waitFor([this] { return pagesBuilt(); }));

    EXPECT_TRUE(sameSlot(expected, frame->slotData.slot));
    EXPECT_EQ(text(skillField()), std::to_string(expected.skillLevel));
    EXPECT_EQ(text(frame->bagBonusesPage.textCtrls.at(0)),
              std::to_string(static_cast<std::int32_t>(expected.bagBonuses[0])));
    // The fields read back as the slot, hold no edit, and building them was no step.
    EXPECT_TRUE(sameSlot(expected, frame->openSlot.asShown().record));
    EXPECT_FALSE(frame->openSlot.anyFieldEdited());
    EXPECT_FALSE(frame->openSlot.modified());
    EXPECT_EQ(frame->openSlot.historySteps(), steps);
}

TEST_F(DeferredPages, APresetChosenAtOnceLandsInItsFieldAsAnEditThatUndoes)
{
    startAgain();
    const GameObjectRowEntry& skill = entryOf(GameObjectRow::SkillLevel);
    const long long wanted = skill.range->highest;
    ASSERT_NE(wanted, GameSlotData().skillLevel);
    choose(skill.firstPresetId + static_cast<int>(wanted - skill.range->lowest));
    EXPECT_TRUE(frame->gameObjectsPage.built());
    EXPECT_EQ(text(skillField()), std::to_string(wanted));
    ASSERT_TRUE(waitFor([this] { return pagesBuilt(); }));
    EXPECT_EQ(text(skillField()), std::to_string(wanted));
    EXPECT_TRUE(frame->gameObjectsPage.anyEdited());
    EXPECT_TRUE(frame->openSlot.modified());
    ASSERT_TRUE(frame->openSlot.canUndo());
    frame->openSlot.undo();
    EXPECT_EQ(text(skillField()), std::to_string(GameSlotData().skillLevel));
    EXPECT_FALSE(frame->openSlot.modified());
    EXPECT_FALSE(frame->openSlot.canUndo());
}

// Ctrl+Page Down, through the notebook's own key binding, as a key pressed
// in the window reaches it; no event loop runs in between.
TEST_F(DeferredPages, ATabChosenAtOnceByKeyboardShowsItsFields)
{
    const fs::path sample = copySample("gameInProgress.save");
    const GameSlotData expected = readSlotFile(sample).record;
    startAgain();
    ASSERT_TRUE(frame->commands.openFromOutside(sample.string()));
    auto* const tabs = GTK_WIDGET(frame->notebook->GetHandle());
    for (const int wanted : {1, 2})
    {
        SCOPED_TRACE(wanted);
        ASSERT_TRUE(gtk_bindings_activate(G_OBJECT(tabs), GDK_KEY_Page_Down, GDK_CONTROL_MASK));
        EXPECT_EQ(frame->notebook->GetSelection(), wanted);
        EXPECT_EQ(frame->notebook->GetCurrentPage(), frame->pages()[wanted]->window());
        EXPECT_TRUE(frame->pages()[wanted]->built());
    }
    EXPECT_EQ(text(skillField()), std::to_string(expected.skillLevel));
    EXPECT_EQ(text(frame->bagBonusesPage.textCtrls.at(0)),
              std::to_string(static_cast<std::int32_t>(expected.bagBonuses[0])));
    EXPECT_FALSE(frame->openSlot.anyFieldEdited());
}
} // namespace
