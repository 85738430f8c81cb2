// The open slot as the window's document: every command tells its listeners
// once, and a load starts a history instead of being a step of it.
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"

#include <wx/infobar.h>
#include <wx/menu.h>

#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class DocumentTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        listening =
            frame->openSlot.listen([this](const SlotChange& change) { told.push_back(change); });
    }
    void TearDown() override
    {
        frame->openSlot.forget(listening);
        FrameTest::TearDown();
    }
    wxTextCtrl* object(std::size_t row) const { return frame->gameObjectsPage.textCtrls.at(row); }

    std::vector<SlotChange> told;
    int listening = 0;
};

TEST_F(DocumentTest, EachCommandTellsTheListenersOnce)
{
    const fs::path sample = copySample("gameInProgress.save");
    using Kind = SlotChange::Kind;
    const struct
    {
        const char* command;
        std::function<void()> run;
        Kind kind;
    } commands[] = {
        {"load", [&] { frame->loadSlotFromPath(sample.string()); }, Kind::File},
        {"typing", [&] { object(3)->SetValue("4242"); }, Kind::Typing},
        {"typing ends", [&] { frame->openSlot.endTyping(); }, Kind::Step},
        // A command ends the typing before it: still one telling.
        {"preset after typing",
         [&]
         {
             object(3)->SetValue("4243");
             told.clear();
             choose(SkillEasyId);
         },
         Kind::Step},
        {"apply", [&] { choose(SetSlotInfosId); }, Kind::Step},
        {"check", [&] { choose(CheckCurrentSaveId); }, Kind::Nothing},
        {"undo", [&] { choose(UndoId); }, Kind::History},
        {"redo", [&] { choose(RedoId); }, Kind::History},
        // Applies the typed field, then writes: one command.
        {"save with an edit",
         [&]
         {
             object(3)->SetValue("77");
             told.clear();
             choose(SaveId);
         },
         Kind::File},
        {"reload",
         [&]
         {
             GameSlotData other;
             other.objectValue3 = 9;
             writeBytes(sample, gameSaving::encodeSlot(other));
             wxCommandEvent reload(wxEVT_BUTTON, ReloadChangedFileId);
             frame->changedFileBar()->ProcessWindowEvent(reload);
         },
         Kind::File},
        {"restore", [&] { wxTEST_DIALOG(choose(RestoreBackupId), AnswerRestoreList()); },
         Kind::Step},
        {"failed load", [&] { frame->loadSlotFromPath((savesFolder() / "missing.save").string()); },
         Kind::Step},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.command);
        told.clear();
        command.run();
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told.front().kind, command.kind);
    }
}

TEST_F(DocumentTest, ALoadIsNoStepOfTheHistory)
{
    const fs::path first = copySample("gameInProgress.save");
    const fs::path second = copySample("newGame.save");
    frame->loadSlotFromPath(first.string());
    choose(SkillEasyId);
    ASSERT_EQ(frame->openSlot.historySteps(), 1U);

    frame->loadSlotFromPath(second.string());

    EXPECT_EQ(frame->openSlot.historySteps(), 0U);
    EXPECT_FALSE(frame->openSlot.canUndo());
    EXPECT_FALSE(frame->menuBar.undoItem->IsEnabled());
    EXPECT_FALSE(frame->hasUnsavedWork());
}

TEST_F(DocumentTest, AViewThatStopsListeningIsToldNothingMore)
{
    const fs::path sample = copySample("gameInProgress.save");
    int seen = 0;
    const int view = frame->openSlot.listen([&seen](const SlotChange&) { ++seen; });
    frame->loadSlotFromPath(sample.string());
    frame->openSlot.forget(view);
    choose(SkillEasyId);
    EXPECT_EQ(seen, 1);
    // The others still are.
    EXPECT_EQ(told.size(), 2U);
}
} // namespace
