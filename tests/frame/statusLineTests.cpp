/*
 * Drives the editor's frame through menu commands, dropped files, writes to the slot file by
 * another program and window activation, and checks the words the status line then shows. Each
 * case compares the label text, a told counter that must rise on every report even when the words
 * repeat, and the accessible name and role a screen reader gets. The fixture finds a field by its
 * label and answers the load and save file dialogs with a given path. A layout test places the
 * status line directly under the log window and checks the accessible names of the log and of the
 * compare window's list.
 */
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "frame/compareWindow.h"
#include "frame/statusLine.h"
#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"
#include <wx/dataview.h>

#include <wx/infobar.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{
class StatusLineTest : public FrameTest
{
protected:
    std::string status() const { return toNarrow(frame->statusLine->GetLabel()); }
    // Matches labels exactly and returns the text control on the same row, so staticTexts and
    // textCtrls must stay indexed in step. With no match it records a failure and returns the
    // first control, so the case goes on without a null pointer.
    wxTextCtrl* objectLabelled(const std::string& label) const
    {
        const GameObjectsInterface& page = frame->gameObjectsPage;
        for (std::size_t row = 0; row < page.staticTexts.size(); ++row)
        {
            if (page.staticTexts[row] != nullptr &&
                toNarrow(page.staticTexts[row]->GetLabel()) == label)
            {
                return page.textCtrls.at(row);
            }
        }
        ADD_FAILURE() << "no field labelled " << label;
        return page.textCtrls.at(0);
    }
    // The chosen command opens a file dialog, which wxTEST_DIALOG answers with this path.
    void save(const fs::path& file)
    {
        wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(file.string())));
    }
    void load(const fs::path& file)
    {
        wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(file.string())));
    }
};
} // namespace

TEST_F(StatusLineTest, TellsTheOutcomeOfEachCommandInPlainWords)
{
    const fs::path slot = copySample("gameInProgress.save");
    const fs::path fresh = savesFolder() / "fresh.save";
    // The cases run in order on one frame and share its state: the refused save leaves Coins as
    // "seven", so the check and the apply report that same field until "applying what reads" fixes
    // it, and the undo then names that apply step.
    const struct
    {
        const char* what;
        std::function<void()> command;
        std::string told;
    } cases[] = {
        {"a load", [&] { load(slot); }, "Loaded gameInProgress.save"},
        {"a save over the file", [&] { choose(SaveId); },
         "Saved gameInProgress.save; the former file is kept as a backup"},
        {"a refused save",
         [&]
         {
             // Text that is not a number makes the save refuse and name the field.
             type(objectLabelled("Coins"), "seven");
             choose(SaveId);
         },
         "Not saved: Coins cannot be read"},
        {"the check", [&] { choose(CheckCurrentSaveId); }, "Checked: Coins cannot be read"},
        {"applying", [&] { choose(SetSlotInfosId); }, "Not applied: Coins cannot be read"},
        {"applying what reads",
         [&]
         {
             type(objectLabelled("Coins"), "12");
             choose(SetSlotInfosId);
         },
         "The fields are applied to the slot"},
        {"undo", [&] { choose(UndoId); }, "Undone: Set slot infos before saving"},
        {"a save to a new file", [&] { save(fresh); }, "Saved fresh.save"},
        {"a load that fails", [&] { frame->commands.load((tempRoot / "none.save").string()); },
         "Not loaded: none.save cannot be read"},
        {"two files dropped",
         [&]
         {
             wxArrayString files;
             files.Add(toWide(slot.string()));
             files.Add(toWide(fresh.string()));
             frame->commands.openDropped(files);
         },
         "Not loaded: 2 files were dropped; drop one at a time"},
        {"a campaign header for a campaign type the game lacks",
         [&]
         {
             // Set on the record directly, past the fields, so the header command itself meets a
             // type outside 0 and 1.
             frame->slotData.slot.campaignType = 5;
             choose(CampaignHeaderId);
         },
         "No campaign header: the campaign type must be 0 or 1"},
    };
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.what);
        // The counter proves a fresh report, which the text alone cannot when two cases could show
        // the same words.
        const unsigned told = frame->statusLine->told;
        step.command();
        EXPECT_GT(frame->statusLine->told, told);
        EXPECT_EQ(status(), step.told);
        // A screen reader reads the same words from a status bar.
        const AccessibleLook look = accessibleLookOf(frame->statusLine);
        EXPECT_EQ(look.name, step.told);
        EXPECT_EQ(look.role, "statusbar");
    }
}

// Repeating a refused save must still raise the counter by exactly one and show the same words,
// while the log keeps its own exception wording rather than the status line's.
TEST_F(StatusLineTest, TheSameRefusalIsToldAgainAndTheLogKeepsItsOwnWords)
{
    const fs::path slot = copySample("gameInProgress.save");
    load(slot);
    type(objectLabelled("Coins"), "seven");
    choose(SaveId);
    const unsigned told = frame->statusLine->told;
    // logSince(mark) holds only what the second save added to the log.
    const std::size_t mark = logMark();
    choose(SaveId);
    EXPECT_EQ(frame->statusLine->told, told + 1);
    EXPECT_EQ(status(), "Not saved: Coins cannot be read");
    EXPECT_EQ(logSince(mark).rfind("Error: exception thrown while processing assignation from "
                                   "wxTextCtrls values with 'SaveSlotInfos' data: ",
                                   0),
              0u)
        << logSince(mark);
}

TEST_F(StatusLineTest, AGameWriteIsTold)
{
    const fs::path slot = copySample("gameInProgress.save");
    frame->commands.load(slot.string());
    GameSlotData progress;
    progress.objectValue3 = 4242;
    // Writing a side file and renaming it over the slot replaces the file in one step, so no
    // partly written file is ever seen.
    const fs::path staged = slot.string() + ".new";
    writeBytes(staged, gameSaving::encodeSlot(progress));
    fs::rename(staged, slot);
    // Nothing in this test calls the watcher, so the status is polled with waitFor instead of read
    // at once.
    EXPECT_TRUE(waitFor(
        [&]
        {
            return status() == "The game wrote gameInProgress.save; its version "
                               "is kept";
        }))
        << status();
    // Removing the file after the reported write gives a separate message naming deletion or
    // renaming.
    fs::remove(slot);
    EXPECT_TRUE(waitFor(
        [&]
        { return status() == "gameInProgress.save was deleted or renamed by another program"; }))
        << status();
}

TEST_F(StatusLineTest, AChangeFoundOnActivationIsTold)
{
    const fs::path slot = copySample("gameInProgress.save");
    frame->commands.load(slot.string());
    GameSlotData progress;
    progress.objectValue3 = 4242;
    // Written in place this time, with no rename, and no watcher check is awaited before the
    // activation.
    writeBytes(slot, gameSaving::encodeSlot(progress));
    // The activation event is sent by hand through the frame's own processing, so its check for
    // changes runs with no window manager; it must show the changed-file bar and name Reload.
    wxActivateEvent event(wxEVT_ACTIVATE, true, frame->GetId());
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    EXPECT_TRUE(frame->changedFileBar()->IsShown());
    EXPECT_EQ(status(), "gameInProgress.save was changed by another program; Reload shows its "
                        "version");
}

TEST_F(StatusLineTest, StandsUnderTheLogAndTheReadablePanesAreNamed)
{
    frame->Layout();
    // The status line's top edge must equal the log's bottom edge, with nothing between them.
    EXPECT_EQ(frame->statusLine->GetPosition().y,
              frame->logWindow->GetPosition().y + frame->logWindow->GetSize().GetHeight());
    // Empty at the start, it keeps the height of a line of text for what it will say.
    EXPECT_GE(frame->statusLine->GetSize().GetHeight(), frame->statusLine->GetCharHeight());
    // The log gets a readable name and a text role.
    EXPECT_EQ(accessibleLookOf(frame->logWindow).name, "Log");
    EXPECT_EQ(accessibleLookOf(frame->logWindow).role, "text");

    frame->views.openCompareWindow();
    ASSERT_NE(frame->views.openedCompareWindow(), nullptr);
    // The compare window's rows control must read as a named table.
    const AccessibleLook list = accessibleLookOf(frame->views.openedCompareWindow()->rows);
    EXPECT_EQ(list.name, "Fields of the two versions");
    EXPECT_EQ(list.role, "table");
}
