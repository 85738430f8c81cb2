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
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Records every change the open slot tells this fixture's listener, so tests can count tellings
// per command.
class DocumentTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        listening =
            frame->openSlot.listen([this](const SlotChange& change) { told.push_back(change); });
    }
    // The listener captures `this`, so it is forgotten before the frame goes away.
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
        {"load", [&] { frame->commands.load(sample.string()); }, Kind::File},
        {"typing", [&] { object(3)->SetValue("4242"); }, Kind::Typing},
        {"typing ends", [&] { frame->openSlot.endTyping(); }, Kind::Step},
        // A command ends the typing before it: still one telling.
        {"preset after typing",
         [&]
         {
             object(3)->SetValue("4243");
             // Clearing after SetValue discards the Typing telling, leaving only what the preset
             // itself tells.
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
             // Same pattern: only the save's telling is counted, not the typing before it.
             told.clear();
             choose(SaveId);
         },
         Kind::File},
        {"reload",
         [&]
         {
             GameSlotData other;
             other.objectValue3 = 9;
             // Rewrites the file behind the frame, then presses the changed-file bar's reload
             // button directly.
             writeBytes(sample, gameSaving::encodeSlot(other));
             wxCommandEvent reload(wxEVT_BUTTON, ReloadChangedFileId);
             frame->changedFileBar()->ProcessWindowEvent(reload);
         },
         Kind::File},
        {"restore", [&] { wxTEST_DIALOG(choose(RestoreBackupId), AnswerRestoreList()); },
         Kind::Step},
        {"failed load", [&] { frame->commands.load((savesFolder() / "missing.save").string()); },
         Kind::Step},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.command);
        told.clear();
        command.run();
        // ASSERT, because front() on an empty vector would be undefined.
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told.front().kind, command.kind);
    }
}

TEST_F(DocumentTest, ALoadIsNoStepOfTheHistory)
{
    const fs::path first = copySample("gameInProgress.save");
    const fs::path second = copySample("newGame.save");
    frame->commands.load(first.string());
    choose(SkillEasyId);
    // One preset is one step in the history.
    ASSERT_EQ(frame->openSlot.historySteps(), 1U);

    frame->commands.load(second.string());

    // The second load starts a fresh history, leaving nothing to undo and nothing modified.
    EXPECT_EQ(frame->openSlot.historySteps(), 0U);
    EXPECT_FALSE(frame->openSlot.canUndo());
    EXPECT_FALSE(frame->menuBar.undoItem->IsEnabled());
    EXPECT_FALSE(frame->openSlot.modified());
}

TEST_F(DocumentTest, AViewThatStopsListeningIsToldNothingMore)
{
    const fs::path sample = copySample("gameInProgress.save");
    int seen = 0;
    const int view = frame->openSlot.listen([&seen](const SlotChange&) { ++seen; });
    frame->commands.load(sample.string());
    frame->openSlot.forget(view);
    choose(SkillEasyId);
    // Only the load reached this view; the preset after forget did not.
    EXPECT_EQ(seen, 1);
    // The others still are.
    EXPECT_EQ(told.size(), 2U);
}

TEST_F(DocumentTest, AViewThatFailsToFollowIsReportedAndTheOthersStillFollow)
{
    const fs::path sample = copySample("gameInProgress.save");
    const fs::path errorLog = startData->logFiles.errorLog.path();
    // Registered before the counting listener, so the count shows that the thrown exception does
    // not stop later listeners being told.
    const int failing = frame->openSlot.listen([](const SlotChange&)
                                               { throw std::runtime_error("the view broke"); });
    int after = 0;
    const int following = frame->openSlot.listen([&after](const SlotChange&) { ++after; });
    const struct
    {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        // A load holds its telling until it ends; a preset tells at once.
        {"load", [&] { frame->commands.load(sample.string()); }},
        {"preset", [&] { choose(SkillEasyId); }},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.command);
        const std::size_t mark = logMark();
        // The error log's current size marks where this command's entries begin.
        const std::size_t logged = readBytes(errorLog).size();
        const int before = after;
        command.run();
        EXPECT_NE(logSince(mark).find(
                      "Error: the window failed to follow a change of the slot: the view broke\n"),
                  std::string::npos)
            << logSince(mark);
        EXPECT_NE(readBytes(errorLog).substr(logged).find("the view broke"), std::string::npos);
        // The following listener is told once per command despite the failure before it.
        EXPECT_EQ(after, before + 1);
    }
    // The commands themselves are done.
    EXPECT_EQ(frame->openSlot.file().path(), sample);
    // The easy preset still took effect, so the thrown exception did not undo the command.
    EXPECT_EQ(text(object(2)), "0");
    frame->openSlot.forget(following);
    frame->openSlot.forget(failing);
}
} // namespace
