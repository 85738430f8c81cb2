#include "frameFixture.h"

#include "fileBytes.h"
#include "frame/statusLine.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include "dialogAnswers.h"

#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The game writes its slots to a new file renamed over the old one.
void gameWrites(const fs::path& file, const std::string& bytes)
{
    const fs::path fresh = file.string() + ".new";
    writeFile(fresh, bytes);
    fs::rename(fresh, file);
}

class NeverLoseTest : public FrameTest
{
protected:
    void load(const fs::path& file)
    {
        wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(file.string())));
    }
    void save(const fs::path& file)
    {
        wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(file.string())));
    }
    wxTextCtrl* object(std::size_t row) const { return frame->gameObjectsPage.textCtrls.at(row); }
    GameSlotData& slot() const { return frame->slotData.slot; }
    fs::path backupsFolder() const
    {
        return tempRoot / "xdg" / CompanyName / GameName / BackupsDirectory;
    }
    // The backups of the slot `slotName` among the game's slots.
    std::vector<SlotBackup> backupsOf(const std::string& slotName) const
    {
        return SlotBackups(backupsFolder()).list(savesFolder() / slotName);
    }
    std::string title() const { return toNarrow(frame->GetTitle()); }
    // Sends the close request that a window manager (or, unrefusable, a
    // logout) sends. True when the window closed; a fresh window then stands
    // in its place, as after a new start.
    bool requestClose(bool canVeto = true)
    {
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, frame->GetId());
        event.SetEventObject(frame);
        event.SetCanVeto(canVeto);
        frame->ProcessWindowEvent(event);
        const bool closed = wxPendingDelete.Member(frame);
        EXPECT_EQ(closed, !event.GetVeto());
        if (closed)
        {
            closedLog = toNarrow(frame->logWindow->GetValue());
            wxTheApp->ProcessIdle();
            frame = new MyFrame(*startData);
            frame->Show(true);
            EXPECT_TRUE(waitFor([this] { return pagesBuilt(); }));
        }
        return closed;
    }
    // The log of the last window that closed.
    std::string closedLog;
    // Typing sends a text event, as the keyboard does.
    static void typeIn(wxTextCtrl* field, const std::string& text)
    {
        field->SetValue(toWide(text));
    }
    void activate()
    {
        wxActivateEvent event(wxEVT_ACTIVATE, true, frame->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
};

TEST_F(NeverLoseTest, SavingOverAFileKeepsItsFormerBytesAndNamesTheBackup)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string former = readBytes(sample);
    load(sample);
    slot().objectValue3 += 100;

    const std::size_t mark = logMark();
    save(sample);

    const std::vector<SlotBackup> backups = backupsOf("gameInProgress.save");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups.front().path.parent_path().parent_path(), backupsFolder());
    EXPECT_EQ(readBytes(backups.front().path), former);
    EXPECT_EQ(logSince(mark), "Slot saves with success in '" + sample.string() +
                                  "' file.\nThe former file was kept as '" +
                                  backups.front().path.string() + "'.\n");
    EXPECT_EQ(readBytes(sample), gameSaving::encodeSlot(slot()));
    // Nothing lands among the game's slots.
    EXPECT_EQ(std::distance(fs::directory_iterator(savesFolder()), fs::directory_iterator()), 1);

    // The editor's own save followed by another: no question (an unexpected
    // dialog fails the test), and a backup of what the first save wrote.
    slot().objectValue3 += 1;
    const std::string firstSave = readBytes(sample);
    save(sample);
    ASSERT_EQ(backupsOf("gameInProgress.save").size(), 2u);
    EXPECT_EQ(readBytes(backupsOf("gameInProgress.save").front().path), firstSave);
}

TEST_F(NeverLoseTest, TwentyFiveSavesLeaveTheTwentyNewestBackups)
{
    const fs::path file = copySample("newGame.save");
    load(file);
    std::vector<std::string> written;
    for (int i = 0; i < 25; ++i)
    {
        written.push_back(readBytes(file));
        slot().objectValue3 = static_cast<std::uint32_t>(1000 + i);
        save(file);
    }
    const std::vector<SlotBackup> backups = backupsOf("newGame.save");
    ASSERT_EQ(backups.size(), 20u);
    for (std::size_t i = 0; i < backups.size(); ++i)
    {
        EXPECT_EQ(readBytes(backups[i].path), written[24 - i]) << "backup " << i;
    }
}

TEST_F(NeverLoseTest, WithoutABackupNothingIsReplaced)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string former = readBytes(sample);
    load(sample);
    slot().objectValue3 += 100;
    // A file where the backups folder belongs: not even root can make it.
    writeFile(backupsFolder(), "in the way");

    const std::size_t mark = logMark();
    save(sample);

    const std::string line = logSince(mark);
    const std::string expected = "Error while saving file: '" + sample.string() +
                                 "' was not replaced, because its former content couldn't be "
                                 "kept as a backup: ";
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    EXPECT_NE(line.find(backupsFolder().string()), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    EXPECT_EQ(readBytes(sample), former);
    EXPECT_EQ(title(), "gameInProgress.save* - Saves editor");
}

// Restore puts a backup's values into the open slot: one step, the file and
// the title stay the slot's, nothing is written until Save, which writes the
// slot (not the backup) and keeps the replaced file as a restore's backup.
TEST_F(NeverLoseTest, ARestoredBackupIsSavedIntoTheSlotAndCanItselfBeUndone)
{
    const LocalZone zone("<+0530>-5:30");
    const fs::path sample = copySample("gameInProgress.save");
    const std::string original = readBytes(sample);
    load(sample);
    typeIn(object(3), std::to_string(slot().objectValue3 + 100)); // a bad edit
    choose(SaveId);
    const std::string badEdit = readBytes(sample);
    ASSERT_NE(badEdit, original);
    const SlotBackup kept = backupsOf("gameInProgress.save").front();
    const std::string keptBytes = readBytes(kept.path);
    EXPECT_EQ(keptBytes, original);

    // An edit not saved yet: the restore replaces it as one step, no question.
    const std::string edit = std::to_string(slot().racketSize + 1);
    typeIn(object(5), edit);
    const std::string objectLabel3 = toNarrow(frame->gameObjectsPage.staticTexts.at(3)->GetLabel());
    const std::string objectLabel5 = toNarrow(frame->gameObjectsPage.staticTexts.at(5)->GetLabel());
    std::size_t mark = logMark();
    wxTEST_DIALOG(choose(RestoreBackupId), AnswerRestoreList(0, wxID_CANCEL));
    EXPECT_EQ(logSince(mark), "");
    EXPECT_EQ(text(object(5)), edit);

    const auto look = [&](RestoreBackupDialog& dialog)
    {
        EXPECT_EQ(toNarrow(dialog.GetTitle()), "Restore a backup of gameInProgress.save");
        ASSERT_EQ(dialog.list->GetItemCount(), 1u);
        const std::string time = toNarrow(dialog.list->GetTextValue(0, 0));
        EXPECT_EQ(time, localTimeText(kept.when));
        EXPECT_EQ(time.substr(time.size() - 6), "+05:30") << time;
        EXPECT_EQ(toNarrow(dialog.list->GetTextValue(0, 1)), "Save in the editor");
        const std::string differences = toNarrow(dialog.list->GetTextValue(0, 2));
        EXPECT_EQ(differences.rfind("2 fields: ", 0), 0u) << differences;
        for (const std::string& label : {objectLabel3, objectLabel5})
        {
            EXPECT_NE(differences.find(label), std::string::npos) << differences;
        }
    };
    mark = logMark();
    wxTEST_DIALOG(choose(RestoreBackupId), AnswerRestoreList(0, wxID_OK, look));
    EXPECT_EQ(logSince(mark), "The fields and the slot now hold the backup '" + kept.path.string() +
                                  "'; '" + sample.string() +
                                  "' is written when you save, its current file kept as a "
                                  "backup first.\n");
    EXPECT_EQ(gameSaving::encodeSlot(slot()), original);
    EXPECT_EQ(text(object(5)), std::to_string(slot().racketSize));
    EXPECT_EQ(title(), "gameInProgress.save* - Saves editor");
    EXPECT_EQ(readBytes(sample), badEdit);
    EXPECT_EQ(readBytes(kept.path), keptBytes);

    // One undo shows again what was shown, the edit too; redo restores again.
    choose(UndoId);
    EXPECT_EQ(text(object(5)), edit);
    EXPECT_EQ(toNarrow(frame->gameObjectsPage.textCtrls.at(3)->GetValue()),
              std::to_string(slot().objectValue3));
    EXPECT_NE(gameSaving::encodeSlot(slot()), original);
    choose(RedoId);
    EXPECT_EQ(gameSaving::encodeSlot(slot()), original);

    choose(SaveId);
    EXPECT_EQ(readBytes(sample), original);
    EXPECT_EQ(readBytes(kept.path), keptBytes);
    const std::vector<SlotBackup> backups = backupsOf("gameInProgress.save");
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(readBytes(backups.front().path), badEdit);
    EXPECT_EQ(backups.front().source, BackupSource::Restore);
    EXPECT_EQ(backups.back().path, kept.path);
    EXPECT_EQ(title(), "gameInProgress.save - Saves editor");
    // The next save is an editor save again.
    typeIn(object(5), edit);
    choose(SaveId);
    EXPECT_EQ(backupsOf("gameInProgress.save").front().source, BackupSource::EditorSave);
}

// The list is of the open slot's backups: greyed with no slot open, and a
// slot without backups says so and makes nothing.
TEST_F(NeverLoseTest, RestoreNeedsAnOpenSlot)
{
    EXPECT_FALSE(frame->menuBar.restoreBackupItem->IsEnabled());
    choose(RestoreBackupId);
    EXPECT_FALSE(fs::exists(backupsFolder()));

    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    EXPECT_TRUE(frame->menuBar.restoreBackupItem->IsEnabled());
    const std::size_t mark = logMark();
    choose(RestoreBackupId);
    EXPECT_EQ(logSince(mark), "No backup of '" + sample.string() + "' in '" +
                                  backupsFolder().string() +
                                  "' yet: one is kept each time a save replaces the file.\n");
    EXPECT_FALSE(fs::exists(backupsFolder()));
}

// A backup opened in the editor is history: read-only (the title says so),
// Save offers to restore it into its slot, and no save writes into it.
TEST_F(NeverLoseTest, AnOpenedBackupIsNeverSavedOver)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string original = readBytes(sample);
    load(sample);
    slot().objectValue3 += 100;
    save(sample);
    const std::string edited = readBytes(sample);
    const fs::path backup = backupsOf("gameInProgress.save").front().path;

    load(backup);
    EXPECT_EQ(title(), backup.filename().string() + " (backup, read-only) - Saves editor");
    EXPECT_TRUE(frame->menuBar.restoreBackupItem->IsEnabled());
    typeIn(object(5), std::to_string(slot().racketSize + 1));

    // Save: not over the backup; declined, nothing is written.
    std::size_t mark = logMark();
    wxTEST_DIALOG(choose(SaveId), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(logSince(mark), "Nothing was saved: '" + backup.string() +
                                  "' is a backup, which is never saved over.\n");
    // The save dialog into the backup, or beside it: refused in one line.
    for (const fs::path& target : {backup, backup.parent_path() / "beside.save"})
    {
        SCOPED_TRACE(target);
        mark = logMark();
        save(target);
        const std::string line = logSince(mark);
        EXPECT_EQ(line.rfind("Error while saving file: '" + target.string() +
                                 "' was not written, because it lies in a backups folder",
                             0),
                  0u)
            << line;
    }
    EXPECT_EQ(readBytes(backup), original);
    EXPECT_FALSE(fs::exists(backup.parent_path() / "beside.save"));
    EXPECT_EQ(readBytes(sample), edited);

    // Accepted: the fields go into the slot, whose file is kept first.
    wxTEST_DIALOG(choose(SaveId), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(readBytes(backup), original);
    GameSlotData expected = readSlotFile(backup).record;
    expected.racketSize += 1;
    EXPECT_EQ(readBytes(sample), gameSaving::encodeSlot(expected));
    const std::vector<SlotBackup> backups = backupsOf("gameInProgress.save");
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(readBytes(backups.front().path), edited);
    EXPECT_EQ(backups.front().source, BackupSource::Restore);
    EXPECT_EQ(title(), "gameInProgress.save - Saves editor");
}

TEST_F(NeverLoseTest, TheGameRewroteTheFileSoTheSaveAsks)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    slot().objectValue3 += 100;
    GameSlotData progress;
    progress.objectValue3 = 4242;
    const std::string gameVersion = gameSaving::encodeSlot(progress);
    gameWrites(sample, gameVersion);
    // The watch keeps the game's version as soon as the event loop runs,
    // which the file dialog's answer does: that is let happen first.
    ASSERT_TRUE(waitFor([&] { return backupsOf("gameInProgress.save").size() == 1; }));

    // "No", the default: nothing written, one line says why.
    std::size_t mark = logMark();
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(sample.string())),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(readBytes(sample), gameVersion);
    EXPECT_EQ(logSince(mark), "The save to '" + sample.string() +
                                  "' was cancelled: the file was changed by another program "
                                  "since the editor loaded or saved it.\n");
    EXPECT_EQ(backupsOf("gameInProgress.save").size(), 1u) << "the game's version alone";

    // Escape, from the keyboard: as "No".
    mark = logMark();
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(sample.string())),
                  AnswerWithEscape(wxNO_DEFAULT));
    EXPECT_EQ(readBytes(sample), gameVersion);
    EXPECT_EQ(logSince(mark), "The save to '" + sample.string() +
                                  "' was cancelled: the file was changed by another program "
                                  "since the editor loaded or saved it.\n");

    // "Yes": replaced, and the game's version kept as a backup.
    mark = logMark();
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(sample.string())),
                  wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(readBytes(sample), gameSaving::encodeSlot(slot()));
    const std::vector<SlotBackup> backups = backupsOf("gameInProgress.save");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(readBytes(backups.front().path), gameVersion);
    EXPECT_EQ(logSince(mark).rfind("Slot saves with success in '", 0), 0u);

    // The answer is remembered with the file: the next save asks nothing.
    slot().objectValue3 += 1;
    save(sample);
}

TEST_F(NeverLoseTest, IdenticalBytesRewrittenAreNoChange)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    gameWrites(sample, readBytes(sample));
    fs::last_write_time(sample, fs::last_write_time(sample) + std::chrono::seconds(5));

    activate();
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
    slot().objectValue3 += 100;
    save(sample); // no question
    EXPECT_EQ(readBytes(sample), gameSaving::encodeSlot(slot()));
}

TEST_F(NeverLoseTest, ActivationOffersToReloadAChangedFile)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    activate();
    EXPECT_FALSE(frame->changedFileBar()->IsShown());

    GameSlotData progress;
    progress.objectValue3 = 4242;
    gameWrites(sample, gameSaving::encodeSlot(progress));
    activate();
    ASSERT_TRUE(frame->changedFileBar()->IsShown());

    const std::size_t mark = logMark();
    wxCommandEvent reload(wxEVT_BUTTON, ReloadChangedFileId);
    reload.SetEventObject(frame->changedFileBar());
    frame->changedFileBar()->ProcessWindowEvent(reload);
    EXPECT_EQ(logSince(mark), "Save file: '" + sample.string() + "' loaded with success !\n");
    EXPECT_EQ(text(object(3)), "4242");
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
    activate();
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
}

TEST_F(NeverLoseTest, ASaveNamesTheFieldsWhoseEditsAreNotInTheFile)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    ASSERT_NE(slot().skillLevel, 0u);
    choose(SkillEasyId);
    typeIn(frame->bagBonusesPage.textCtrls.at(1), "77");

    const std::size_t mark = logMark();
    save(sample);
    const std::vector<SlotBackup> backups = backupsOf("gameInProgress.save");
    // The former bytes equal what is written: the newest backup stays as is.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(logSince(mark), "Slot saves with success in '" + sample.string() +
                                  "' file.\nThe former file was kept as '" +
                                  backups.front().path.string() +
                                  "'.\nNot in the file: the edits in 'Skill level', 'Wide racket', "
                                  "which were not applied; choose \"Set slot infos before "
                                  "saving\" (menu Checking) to apply them, then save again.\n");
    EXPECT_EQ(title(), "gameInProgress.save* - Saves editor");

    choose(SetSlotInfosId);
    const std::size_t applied = logMark();
    save(sample);
    EXPECT_EQ(logSince(applied).find("Not in the file"), std::string::npos);
    EXPECT_EQ(title(), "gameInProgress.save - Saves editor");
}

TEST_F(NeverLoseTest, TheTitleNamesTheFileAndMarksUnsavedWork)
{
    EXPECT_EQ(title(), "Saves editor");
    typeIn(object(3), "12");
    EXPECT_EQ(title(), "Saves editor");

    const fs::path sample = copySample("gameInProgress.save");
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(sample.string())),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(title(), "gameInProgress.save - Saves editor");

    const std::string shown = text(object(3));
    typeIn(object(3), "999");
    EXPECT_EQ(title(), "gameInProgress.save* - Saves editor");
    typeIn(object(3), shown);
    EXPECT_EQ(title(), "gameInProgress.save - Saves editor");

    typeIn(object(3), "999");
    choose(SetSlotInfosId);
    EXPECT_EQ(title(), "gameInProgress.save* - Saves editor");

    // An apply that stops at a field stored the ones before it: they show the
    // slot now, the failing one and those after it do not.
    typeIn(frame->headerPage.textCtrls.at(1), "Score: 5 - Coins: 6");
    typeIn(object(4), "seven");
    typeIn(object(6), "66");
    choose(SetSlotInfosId);
    EXPECT_FALSE(frame->headerPage.shown.edited(1));
    EXPECT_FALSE(frame->gameObjectsPage.shown.edited(3));
    EXPECT_TRUE(frame->gameObjectsPage.shown.edited(4));
    EXPECT_TRUE(frame->gameObjectsPage.shown.edited(6));
    typeIn(object(4), "1.5");
    choose(SetSlotInfosId);
    EXPECT_TRUE(frame->openSlot.editedFieldLabels().empty());

    const fs::path copy = savesFolder() / "copy.save";
    save(copy);
    EXPECT_EQ(title(), "copy.save - Saves editor");

    // A header command changes the slot and shows it.
    choose(ScoreHeaderId);
    EXPECT_EQ(title(), "copy.save* - Saves editor");
    EXPECT_FALSE(frame->headerPage.shown.edited(1));
}

TEST_F(NeverLoseTest, ClosingAsksOnlyWithUnsavedWork)
{
    // A fresh start, a load, a save: nothing to ask (a dialog would fail the test).
    EXPECT_TRUE(frame->commands.mayDropUnsavedWork());
    EXPECT_TRUE(requestClose());
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    EXPECT_TRUE(requestClose());
    load(sample);
    slot().objectValue3 += 1;
    save(sample);
    EXPECT_TRUE(frame->commands.mayDropUnsavedWork());
    EXPECT_TRUE(requestClose());

    // An edit in a fresh window: cancel keeps it, through the real Close() too.
    typeIn(object(3), "999");
    bool closes = true;
    wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_FALSE(closes);
    wxTEST_DIALOG(closes = frame->Close(), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_FALSE(closes);
    // Escape, from the keyboard, keeps it as well.
    wxTEST_DIALOG(closes = frame->Close(), AnswerWithEscape(wxCANCEL_DEFAULT));
    EXPECT_FALSE(closes);
    EXPECT_FALSE(wxPendingDelete.Member(frame));
    EXPECT_EQ(text(object(3)), "999");
    wxTEST_DIALOG(EXPECT_FALSE(frame->commands.mayDropUnsavedWork()),
                  wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    wxTEST_DIALOG(EXPECT_TRUE(frame->commands.mayDropUnsavedWork()),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_TRUE(closes);

    // A slot changed by a header command, no field edited: asks as well.
    choose(CampaignHeaderId);
    wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_FALSE(closes);
    // A logout that cannot be refused is not asked.
    EXPECT_TRUE(requestClose(false));
}

TEST_F(NeverLoseTest, SaveFromTheCloseQuestionAppliesAndBacksUp)
{
    bool closes = false;
    // No file open yet: the save dialog asks where, and cancelling it keeps the window.
    typeIn(object(3), "31");
    wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_YES),
                  ExpectFilePath("", wxID_CANCEL));
    EXPECT_FALSE(closes);

    const fs::path sample = copySample("gameInProgress.save");
    const std::string former = readBytes(sample);
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(sample.string())),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    typeIn(object(3), "31337");

    // A file open: the fields are applied and written back to it, with no dialog.
    const std::size_t mark = logMark();
    wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_TRUE(closes);
    GameSlotData written;
    std::ifstream in(sample);
    gameLoading::readDataFromFile(in, written);
    EXPECT_EQ(written.objectValue3, 31337u);
    ASSERT_EQ(backupsOf("gameInProgress.save").size(), 1u);
    EXPECT_EQ(readBytes(backupsOf("gameInProgress.save").front().path), former);
    const std::string closing = closedLog.substr(mark);
    EXPECT_EQ(closing.rfind("Slot saves with success in '" + sample.string() + "' file.\n", 0), 0u)
        << closing;

    // A field that does not read: its error, and the window stays.
    typeIn(object(3), "seven");
    const std::size_t failed = logMark();
    wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_FALSE(closes);
    EXPECT_EQ(logSince(failed).rfind("Error: exception thrown while processing assignation", 0),
              0u);
}
} // namespace

namespace
{
// Everything a refused save must leave alone: the record, every field's text
// and edited mark, the history and the title.
struct Untouched
{
    std::string record;
    std::vector<std::string> texts;
    std::vector<std::string> edited;
    bool canUndo;
    std::string undoName;
    bool canRedo;
    std::string title;

    bool operator==(const Untouched& other) const
    {
        return record == other.record && texts == other.texts && edited == other.edited &&
               canUndo == other.canUndo && undoName == other.undoName && canRedo == other.canRedo &&
               title == other.title;
    }
};

Untouched untouched(MyFrame& frame)
{
    Untouched now{gameSaving::encodeSlot(frame.slotData.slot),
                  {},
                  frame.openSlot.editedFieldLabels(),
                  frame.openSlot.canUndo(),
                  frame.openSlot.undoName(),
                  frame.openSlot.canRedo(),
                  toNarrow(frame.GetTitle())};
    for (const auto* page : {&frame.headerPage.textCtrls, &frame.gameObjectsPage.textCtrls,
                             &frame.bagBonusesPage.textCtrls})
    {
        for (wxTextCtrl* field : *page)
        {
            now.texts.push_back(toNarrow(field->GetValue()));
        }
    }
    return now;
}

std::vector<std::string> linesStartingWith(const std::string& log, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(start, 0) == 0)
        {
            lines.push_back(line);
        }
    }
    return lines;
}
} // namespace

// Save and the close question's Save are all or nothing: with one field that
// does not read, the readable edits before and after it stay edits, the
// history gains no step and the file is not written.
TEST_F(NeverLoseTest, ARefusedSaveChangesNothingAtAll)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string former = readBytes(sample);
    load(sample);
    typeIn(frame->headerPage.textCtrls.at(1), "Score 9 - Coins 9");
    typeIn(object(2), std::to_string((slot().skillLevel + 1) % 3));
    typeIn(object(3), "seven");
    typeIn(object(6), "66");
    typeIn(frame->bagBonusesPage.textCtrls.at(0), "5");
    frame->openSlot.endTyping();
    const Untouched before = untouched(*frame);
    const std::string coins = toNarrow(frame->gameObjectsPage.staticTexts.at(3)->GetLabel());

    const struct
    {
        const char* way;
        std::function<void()> save;
    } ways[] = {
        {"Save", [&] { choose(SaveId); }},
        {"Save in the close question",
         [&]
         {
             bool closes = true;
             wxTEST_DIALOG(closes = requestClose(), wxExpectModal<wxMessageDialog>(wxID_YES));
             EXPECT_FALSE(closes);
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        const std::size_t mark = logMark();
        way.save();
        const std::string log = logSince(mark);
        EXPECT_EQ(linesStartingWith(log, "Not saved: "),
                  std::vector<std::string>{"Not saved: '" + coins +
                                           "' does not read: stoul (not a whole number) ."})
            << log;
        EXPECT_TRUE(untouched(*frame) == before);
        EXPECT_EQ(readBytes(sample), former);
        EXPECT_TRUE(backupsOf("gameInProgress.save").empty());
    }
}

// A value the game does not use is saved, and named after the success line in
// the words its field shows.
TEST_F(NeverLoseTest, AValueTheGameDoesNotUseIsSavedWithAWarningLine)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    typeIn(object(2), "3");
    typeIn(object(8), "-5");
    typeIn(object(3), "-5");
    const std::size_t mark = logMark();
    choose(SaveId);
    const std::string log = logSince(mark);
    EXPECT_EQ(log.rfind("Slot saves with success in '" + sample.string() + "' file.\n", 0), 0u)
        << log;
    const std::vector<std::string> warnings{
        "Warning: Skill level: 3 is not a value the game uses; the game uses 0 easy, 1 medium, 2 "
        "hard .",
        "Warning: Rim count: -5 is not a value the game uses; the game uses -1 no rim, 0 one rim, "
        "1 two rims, 2 three rims ."};
    EXPECT_EQ(linesStartingWith(log, "Warning: "), warnings) << log;
    EXPECT_EQ(toNarrow(frame->statusLine->GetLabel()),
              "Saved gameInProgress.save; the former file is kept as a backup; the game does not "
              "use the values saved in Skill level, Rim count");
    GameSlotData written;
    std::ifstream in(sample);
    gameLoading::readDataFromFile(in, written);
    EXPECT_EQ(written.skillLevel, 3u);
    EXPECT_EQ(written.rimCount, -5);
    EXPECT_EQ(written.objectValue3, 4294967291u);

    // Saved through the dialog without applying, the lines name the slot's values.
    typeIn(object(2), "1");
    const std::size_t dialogMark = logMark();
    save(sample);
    EXPECT_EQ(linesStartingWith(logSince(dialogMark), "Warning: "), warnings)
        << logSince(dialogMark);
}
