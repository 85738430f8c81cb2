/*
 * Checks the frame's undo history through its menu commands and the open slot's own calls. Shown
 * gathers everything a step may change, which is the freshly encoded record, every field's text
 * across three pages, the labels of edited fields and the title, so states before and after a step
 * compare whole. The tests cover each kind of step with its name on the Undo and Redo items,
 * typing that merges into one step per field, a preset undone along with the field marks, the
 * title's unsaved mark across a save, what Save writes or refuses, and a history on the largest
 * slot kept within its byte bound.
 */
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "slotFiles/slotBackups.h"
#include "support/wideNarrow.h"

#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <fstream>
#include <functional>
#include <malloc.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Everything a step may change that the user can see or save: the record,
// every field's text, which fields hold edits, and the title's mark.
struct Shown
{
    // Encoded bytes of the slot, so any change to the data shows as a byte difference.
    std::string record;
    // Header page first, then the game objects page, then the bag bonuses page; the offsets in the
    // typing test rely on this order.
    std::vector<std::string> texts;
    // Labels of the fields that hold edits, as the open slot reports them.
    std::vector<std::string> edited;
    std::string title;

    // All four parts must match, so a step that changes only the marks or the title still counts
    // as a change.
    bool operator==(const Shown& other) const
    {
        return record == other.record && texts == other.texts && edited == other.edited &&
               title == other.title;
    }
    bool operator!=(const Shown& other) const { return !(*this == other); }
};

// Lets gtest print a Shown on failure; the record is left out, so a record mismatch shows only as
// the failed comparison.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    out << "title '" << shown.title << "', edited:";
    for (const std::string& label : shown.edited)
    {
        out << " '" << label << "'";
    }
    out << ", texts:";
    for (const std::string& text : shown.texts)
    {
        out << " '" << text << "'";
    }
    return out;
}

class UndoTest : public FrameTest
{
protected:
    void load(const fs::path& file)
    {
        wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(file.string())));
    }
    // at throws on a row past the page's controls instead of reading out of range.
    wxTextCtrl* object(std::size_t row) const { return frame->gameObjectsPage.textCtrls.at(row); }
    std::string objectLabel(std::size_t row) const
    {
        return toNarrow(frame->gameObjectsPage.staticTexts.at(row)->GetLabel());
    }
    GameSlotData& slot() const { return frame->slotData.slot; }
    std::string title() const { return toNarrow(frame->GetTitle()); }
    // The fixture's XDG root joined with the company, game and backups folder names.
    fs::path backupsFolder() const
    {
        return tempRoot / "xdg" / CompanyName / GameName / BackupsDirectory;
    }
    // Typing sends a text event, as the keyboard does.
    static void typeIn(wxTextCtrl* field, const std::string& text)
    {
        field->SetValue(toWide(text));
    }
    // The words of the items, without their mnemonic and shortcut.
    std::string undoLabel() const { return toNarrow(frame->menuBar.undoItem->GetItemLabelText()); }
    std::string redoLabel() const { return toNarrow(frame->menuBar.redoItem->GetItemLabelText()); }

    Shown shown() const
    {
        // The record is encoded anew on each call, so it reflects the slot as it is now.
        Shown now{gameSaving::encodeSlot(slot()), {}, frame->openSlot.editedFieldLabels(), title()};
        for (const auto* page : {&frame->headerPage.textCtrls, &frame->gameObjectsPage.textCtrls,
                                 &frame->bagBonusesPage.textCtrls})
        {
            for (wxTextCtrl* field : *page)
            {
                now.texts.push_back(text(field));
            }
        }
        return now;
    }
};

// Every step must change what is shown, name the Undo item, disable Redo, then survive an undo and
// a redo exactly. Undoing them all must return to the loaded file.
TEST_F(UndoTest, EachKindOfStepIsUndoneAndRedoneWithItsName)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    const struct
    {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {nullptr,
         [&]
         {
             typeIn(object(3), "4242");
             // Closes the typing step so the next step cannot merge into it.
             frame->openSlot.endTyping();
         }},
        {"Set skill to easy", [&] { choose(SkillEasyId); }},
        {"3 rim even", [&] { choose(ThreeRimsId); }},
        {"Set slot infos before saving", [&] { choose(SetSlotInfosId); }},
        {"Score header", [&] { choose(ScoreHeaderId); }},
        {"Campaign header", [&] { choose(CampaignHeaderId); }},
        {"Reload changed file",
         [&]
         {
             // The game rewrote the file; the bar's Reload, over the unsaved work.
             GameSlotData other = slot();
             // A value unlike the current one, so the reload changes the record.
             other.objectValue3 = 777;
             writeBytes(sample, gameSaving::encodeSlot(other));
             wxCommandEvent reload(wxEVT_BUTTON, ReloadChangedFileId);
             // The reload asks before dropping unsaved work; the expected message dialog is
             // answered Yes.
             wxTEST_DIALOG(frame->changedFileBar()->ProcessWindowEvent(reload),
                           wxExpectModal<wxMessageDialog>(wxID_YES));
         }},
    };
    for (const auto& step : steps)
    {
        // The typing step has no fixed name; its item is named after the field's label.
        const std::string name = step.name != nullptr ? step.name : objectLabel(3);
        SCOPED_TRACE(name);
        const Shown before = shown();
        step.step();
        const Shown after = shown();
        // Guards the undo and redo checks below, which would pass trivially for a step that
        // changed nothing.
        ASSERT_NE(before, after);
        EXPECT_EQ(undoLabel(), "Undo " + name);
        // Named, the item keeps its mnemonic and shows its shortcut.
        EXPECT_EQ(toNarrow(frame->menuBar.undoItem->GetItemLabel()), "&Undo " + name + "\tCtrl+Z");
        // A new step clears whatever could be redone.
        EXPECT_FALSE(frame->menuBar.redoItem->IsEnabled());

        choose(UndoId);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(redoLabel(), "Redo " + name);
        choose(RedoId);
        EXPECT_EQ(shown(), after);
        EXPECT_EQ(undoLabel(), "Undo " + name);
    }

    // Every step, back to the loaded slot; then nothing more to undo.
    for (std::size_t count = 0; count < std::size(steps); ++count)
    {
        // One undo per listed step, seven in all, walks back to the loaded state.
        choose(UndoId);
    }
    // A second copy of the sample gives its untouched bytes, since the reload step rewrote the
    // first one.
    EXPECT_EQ(readBytes(copySample("gameInProgress.save")), gameSaving::encodeSlot(slot()));
    EXPECT_TRUE(frame->openSlot.editedFieldLabels().empty());
    EXPECT_FALSE(frame->menuBar.undoItem->IsEnabled());
    EXPECT_EQ(undoLabel(), "Undo");
}

TEST_F(UndoTest, RestoringABackupIsAStepAndLoadingStartsANewHistory)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    typeIn(object(3), "12");
    choose(SaveId);
    // The save kept the former file as the one backup listed.
    const fs::path backup = SlotBackups(backupsFolder()).list(sample).at(0).path;

    const Shown before = shown();
    // AnswerRestoreList answers the restore dialog by picking from the list.
    wxTEST_DIALOG(choose(RestoreBackupId), AnswerRestoreList());
    // The backup holds the file as it was before the save, so restoring changes the record.
    EXPECT_NE(shown().record, before.record);
    EXPECT_EQ(shown().record, readBytes(backup));
    EXPECT_EQ(undoLabel(), "Undo Restore a backup");
    choose(UndoId);
    EXPECT_EQ(shown().record, before.record);
    EXPECT_EQ(shown().texts, before.texts);

    // The open file stayed the slot, which the undo showed again: loading
    // another has nothing unsaved to ask about.
    EXPECT_FALSE(frame->openSlot.modified());
    // Loading another file must not ask about unsaved work and must leave both items disabled.
    wxTEST_DIALOG(choose(LoadGameSaveId),
                  ExpectFilePath(toWide(copySample("newGame.save").string())));
    EXPECT_FALSE(frame->menuBar.undoItem->IsEnabled());
    EXPECT_FALSE(frame->menuBar.redoItem->IsEnabled());
}

TEST_F(UndoTest, TypingInOneFieldIsOneStepUntilAnotherFieldIsTyped)
{
    const Shown fresh = shown();
    // Three values typed into one field make a single step.
    for (const char* text : {"1", "12", "123"})
    {
        typeIn(object(3), text);
    }
    EXPECT_EQ(undoLabel(), "Undo " + objectLabel(3));
    const Shown typedOne = shown();
    // A second field starts a new step of its own.
    typeIn(object(5), "2");
    typeIn(object(5), "22");
    EXPECT_EQ(undoLabel(), "Undo " + objectLabel(5));

    choose(UndoId);
    EXPECT_EQ(shown(), typedOne);
    EXPECT_EQ(redoLabel(), "Redo " + objectLabel(5));
    choose(UndoId);
    // One more undo reaches the fresh state, proving the three typings were one step.
    EXPECT_EQ(shown(), fresh);
    choose(RedoId);
    EXPECT_EQ(text(object(3)), "123");
    // The header fields come first in texts, so row 5 of the game objects page sits after all of
    // them.
    EXPECT_EQ(text(object(5)), fresh.texts.at(frame->headerPage.textCtrls.size() + 5));

    // Typing after an undo drops what could be redone.
    typeIn(object(1), "9");
    EXPECT_FALSE(frame->menuBar.redoItem->IsEnabled());
}

TEST_F(UndoTest, APresetAfterTypingIsUndoneInOneStepWithTheFieldsMarks)
{
    // Picks a value that differs from the current one, so the typing is a real edit that marks the
    // field.
    typeIn(object(2), text(object(2)) == "0" ? "1" : "0");
    const Shown typed = shown();
    ASSERT_EQ(typed.edited, std::vector<std::string>{objectLabel(2)});
    // The hard preset writes 2 into row 2 over the typed value.
    choose(SkillHardId);
    ASSERT_EQ(text(object(2)), "2");

    // One undo brings back the typed text and the field's edited mark together, and leaves the
    // typing as the next step to undo.
    choose(UndoId);
    EXPECT_EQ(shown(), typed);
    EXPECT_EQ(undoLabel(), "Undo " + objectLabel(2));
}

TEST_F(UndoTest, TheUnsavedMarkFollowsTheHistoryAcrossASave)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    // The title is the file name, with an asterisk while unsaved, followed by the editor's name.
    const std::string saved = sample.filename().string() + " - Saves editor";
    const std::string unsaved = sample.filename().string() + "* - Saves editor";
    typeIn(object(3), "12");
    EXPECT_EQ(title(), unsaved);
    choose(UndoId);
    EXPECT_EQ(title(), saved);
    EXPECT_FALSE(frame->openSlot.modified());
    choose(RedoId);
    EXPECT_EQ(title(), unsaved);

    // Save adds an apply step to the history and then writes it, so the title loses its mark.
    choose(SaveId);
    EXPECT_EQ(title(), saved);
    // Undoing the apply, then the typing: the file holds the typed value.
    choose(UndoId);
    EXPECT_EQ(title(), unsaved);
    // After undoing the typing too, the shown state differs from the file, which holds 12, so the
    // mark stays.
    choose(UndoId);
    EXPECT_EQ(title(), unsaved);
    EXPECT_TRUE(frame->openSlot.modified());
    // Two redos return to the state that was saved, which clears the mark and the modified flag.
    choose(RedoId);
    choose(RedoId);
    EXPECT_EQ(title(), saved);
    EXPECT_FALSE(frame->openSlot.modified());
}

TEST_F(UndoTest, SaveWritesTheTypedValueToTheOpenedFileWithABackupAndNoDialog)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string former = readBytes(sample);
    load(sample);
    typeIn(object(3), "31337");

    const std::size_t mark = logMark();
    // Any dialog other than this optional one fails the test.
    wxTEST_DIALOG(choose(SaveId), wxExpectModal<wxMessageDialog>(wxID_NO).Optional());
    EXPECT_EQ(
        logSince(mark).rfind("Slot saves with success in '" + sample.string() + "' file.\n", 0), 0u)
        << logSince(mark);
    GameSlotData written;
    std::ifstream in(sample);
    // Reads the written file back through the game's loader to prove the typed value reached it.
    gameLoading::readDataFromFile(in, written);
    EXPECT_EQ(written.objectValue3, 31337u);
    const std::vector<SlotBackup> backups = SlotBackups(backupsFolder()).list(sample);
    // Exactly one backup, holding the bytes the file had before the save.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(readBytes(backups.front().path), former);
    EXPECT_EQ(undoLabel(), "Undo Set slot infos before saving");
}

TEST_F(UndoTest, SaveWithFieldsThatDoNotReadWritesNothingAndNamesEachOfThem)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string former = readBytes(sample);
    load(sample);
    typeIn(object(3), "seven");
    // An empty field does not read either.
    typeIn(object(5), "");

    const std::size_t mark = logMark();
    choose(SaveId);
    const std::string log = logSince(mark);
    EXPECT_EQ(log.rfind("Error: exception thrown while processing assignation from wxTextCtrls "
                        "values with 'SaveSlotInfos' data: ",
                        0),
              0u)
        << log;
    for (std::size_t row : {3, 5})
    {
        // The log names each unreadable field by its label.
        EXPECT_NE(log.find("Not saved: '" + objectLabel(row) + "' does not read: "),
                  std::string::npos)
            << log;
    }
    // A refused save writes nothing, makes no backup and leaves the title marked as unsaved.
    EXPECT_EQ(readBytes(sample), former);
    EXPECT_TRUE(SlotBackups(backupsFolder()).list(sample).empty());
    EXPECT_EQ(title(), sample.filename().string() + "* - Saves editor");
}
} // namespace

namespace
{
// The history of the largest slot stays within its byte bound: the oldest
// steps go, the newest are undone exactly, and the heap does not grow with
// the number of steps beyond the bound.
TEST_F(UndoTest, TheHistoryOfTheLargestSlotStaysWithinItsByteBound)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own allocator keeps the heap figures apart";
#endif
    GameSlotData largest;
    // Texts and counters at their format maximums make each snapshot as large as a slot can be.
    largest.campaignInfos.assign(slotFormat::MaxTextBytes, 'c');
    largest.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes, 's');
    largest.bagBonuses.assign(slotFormat::MaxCounters, 7);
    const fs::path file = tempRoot / "largest.save";
    writeBytes(file, gameSaving::encodeSlot(largest));
    load(file);
    ASSERT_EQ(slot().bagBonuses.size(), slotFormat::MaxCounters);

    // Each typed value is a step of its own: the field shows 0 before.
    constexpr int Steps = 500;
    // uordblks is the number of bytes in allocated blocks, so the difference below is the heap's
    // growth over the steps.
    const long long heapBefore = static_cast<long long>(mallinfo2().uordblks);
    for (int i = 1; i <= Steps; ++i)
    {
        typeIn(object(3), std::to_string(i));
        // Ends each typing so that all 500 values become separate steps.
        frame->openSlot.endTyping();
    }
    const long long grown = static_cast<long long>(mallinfo2().uordblks) - heapBefore;
    // The promise is 8 MiB of snapshots; the heap may hold a little more
    // beside them (the list, the toolkit), never a multiple.
    constexpr long long Promised = 8LL << 20;
    EXPECT_LE(static_cast<long long>(frame->openSlot.historyBytes()), Promised);
    // Growth may go past the promise by at most a half, which allows for the list and toolkit
    // beside the snapshots.
    EXPECT_LT(grown, Promised + Promised / 2) << grown << " bytes";
    const std::size_t kept = frame->openSlot.historySteps();
    // Some steps must have been dropped and some kept.
    ASSERT_LT(kept, static_cast<std::size_t>(Steps));
    ASSERT_GT(kept, 0u);

    for (std::size_t undone = 0; undone < kept; ++undone)
    {
        // After k undos the field shows the value typed at step 500 - k.
        EXPECT_EQ(text(object(3)), std::to_string(Steps - static_cast<int>(undone)));
        // Typing never applies the fields, so the record keeps its loaded value throughout.
        EXPECT_EQ(slot().objectValue3, largest.objectValue3);
        frame->openSlot.undo();
    }
    // The oldest steps were dropped: the history ends where the oldest kept began.
    EXPECT_FALSE(frame->openSlot.canUndo());
    EXPECT_EQ(text(object(3)), std::to_string(Steps - static_cast<int>(kept)));
    // The undo also restored the full header text, so the kept snapshots hold the whole large
    // record.
    EXPECT_EQ(text(frame->headerPage.textCtrls.at(0)), largest.campaignInfos);
    while (frame->openSlot.canRedo())
    {
        // Redo every kept step, which must return the field to the newest value typed.
        frame->openSlot.redo();
    }
    EXPECT_EQ(text(object(3)), std::to_string(Steps));
}
} // namespace
