/*
 * Tests the questions the frame asks before it drops or overwrites work: reloading a changed file,
 * loading another slot, and saving onto a name that exists. Each case starts a command inside
 * wxTEST_DIALOG, which answers the file chooser with a path and each message box with the button
 * given. It then checks the fields, the status line, the modified flag and the bytes on disk.
 * AskingTest loads through the menu, types into the coins field and presses Reload on the
 * changed-file bar; ExpectReloadQuestion checks the reload question's wording before answering it.
 */
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "frame/statusLine.h"
#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"

#include <wx/infobar.h>

namespace fs = std::filesystem;

namespace
{
class AskingTest : public FrameTest
{
protected:
    void load(const fs::path& file)
    {
        // Only the file chooser is expected, so this suits a frame with nothing unsaved; with
        // edits pending the load asks first, and a case must then list that answer too.
        wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(file.string())));
    }
    wxTextCtrl* coins() const { return frame->gameObjectsPage.textCtrls.at(3); }
    // Typing sends a text event, as the keyboard does.
    static void typeIn(wxTextCtrl* field, const std::string& text)
    {
        field->SetValue(toWide(text));
    }
    void pressReload()
    {
        // Sent to the bar with the bar as its object, as its Reload button does, so the case need
        // not wait for the bar to appear.
        wxCommandEvent reload(wxEVT_BUTTON, ReloadChangedFileId);
        reload.SetEventObject(frame->changedFileBar());
        frame->changedFileBar()->ProcessWindowEvent(reload);
    }
    std::string status() const { return toNarrow(frame->statusLine->GetLabel()); }
};

// Checks the reload question's own words and buttons, then answers it.
class ExpectReloadQuestion : public wxExpectModalBase<wxMessageDialog>
{
public:
    explicit ExpectReloadQuestion(int answer) : answer(answer) {}

protected:
    // The return value stands for the button pressed, so one class serves both the keep and the
    // reload answers.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(toNarrow(dialog->GetYesLabel()), "_Reload");
        EXPECT_EQ(toNarrow(dialog->GetNoLabel()), "_Keep my edits");
        const std::string said = toNarrow(dialog->GetMessage() + dialog->GetExtendedMessage());
        // Message and extended message are joined because the word may sit in either part.
        EXPECT_NE(said.find("discards"), std::string::npos) << said;
        // Not the close question, whose Save would write over the file reloaded.
        EXPECT_EQ(said.find("writes it to the file it came from"), std::string::npos) << said;
        return answer;
    }

private:
    int answer;
};
} // namespace

TEST_F(AskingTest, ReloadWithUnsavedEditsAsksItsOwnQuestionAndKeepsTheEditsByDefault)
{
    const fs::path slot = copySample("gameInProgress.save");
    load(slot);
    GameSlotData progress;
    progress.objectValue3 = 4242;
    // The file now holds 4242 coins while the field shows a typed 777, so keeping and reloading
    // give values that can be told apart.
    writeBytes(slot, gameSaving::encodeSlot(progress));
    typeIn(coins(), "777");

    // Escape, and the "Keep my edits" button: the edits stay, the file is not read.
    wxTEST_DIALOG(pressReload(), AnswerWithEscape(wxNO_DEFAULT));
    EXPECT_EQ(text(coins()), "777");
    EXPECT_EQ(status(), "Not reloaded: your edits are kept");
    wxTEST_DIALOG(pressReload(), ExpectReloadQuestion(wxID_NO));
    EXPECT_EQ(text(coins()), "777");
    // Kept edits leave the slot modified, which is why the next press asks again.
    EXPECT_TRUE(frame->openSlot.modified());

    // "Reload": the game's version is shown; undo brings the edits back.
    wxTEST_DIALOG(pressReload(), ExpectReloadQuestion(wxID_YES));
    EXPECT_EQ(text(coins()), "4242");
    EXPECT_EQ(status(), "Loaded gameInProgress.save");
    // The reload is an undoable step: undo brings the typed 777 back into the field.
    choose(UndoId);
    EXPECT_EQ(text(coins()), "777");

    // Nothing unsaved: reloading asks nothing (a dialog would fail the test).
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(slot.string())),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    // The load just above answered with wxID_NO, which discards the undone 777, so the frame is
    // clean and this press must open no dialog.
    pressReload();
    EXPECT_EQ(text(coins()), "4242");
}

TEST_F(AskingTest, LoadingFromTheMenuWithUnsavedWorkAsks)
{
    const fs::path first = copySample("gameInProgress.save");
    const fs::path second = copySample("newGame.save");
    load(first);
    typeIn(coins(), "777");

    // Cancel: the edits and the open file stay.
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(second.string())),
                  wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(text(coins()), "777");
    // Cancel leaves the first file open even though the chooser returned the second path.
    EXPECT_EQ(frame->openSlot.file().path(), first);
    EXPECT_EQ(status(), "Not loaded: the unsaved changes are kept");
    // Escape as well.
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(second.string())),
                  AnswerWithEscape(wxCANCEL_DEFAULT));
    EXPECT_EQ(frame->openSlot.file().path(), first);

    // Discard: the other slot is loaded.
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(second.string())),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(frame->openSlot.file().path(), second);
    EXPECT_FALSE(frame->openSlot.modified());
}

TEST(SaveName, GetsTheSaveExtensionOnlyWhenItHasNone)
{
    const struct
    {
        std::string typed;
        std::string saved;
    } cases[] = {
        {"/saves/mySlot", "/saves/mySlot.save"},
        {"/saves/mySlot.save", "/saves/mySlot.save"},
        {"/saves/my.slot", "/saves/my.slot"},
        {"/saves/mySlot.", "/saves/mySlot."},
        {"/saves.d/mySlot", "/saves.d/mySlot.save"},
        {"/saves/.hidden", "/saves/.hidden.save"},
        {"", ""},
    };
    // Only the last name counts: the dot in '/saves.d' is no extension, nor is the leading dot of
    // '.hidden', but a trailing dot is one; an empty name stays empty.
    for (const auto& name : cases)
    {
        EXPECT_EQ(withSaveExtension(name.typed), name.saved) << name.typed;
    }
}

TEST_F(AskingTest, ANameWithoutExtensionIsSavedWithItAndAnExistingOneIsAskedFor)
{
    const fs::path typed = savesFolder() / "mySlot";
    const fs::path saved = savesFolder() / "mySlot.save";
    // The chooser returns a name without extension, so the save writes mySlot.save and no file
    // named mySlot.
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(typed.string())));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(typed));
    EXPECT_EQ(frame->openSlot.file().path(), saved);
    EXPECT_EQ(status(), "Saved mySlot.save");
    const std::string former = readBytes(saved);

    // Now it exists: "Don't save" (and Escape) keep it as it was.
    typeIn(coins(), "31337");
    // Applied so that the record differs from the file and a confirmed overwrite changes its
    // bytes.
    choose(SetSlotInfosId);
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(typed.string())),
                  AnswerWithEscape(wxNO_DEFAULT));
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(typed.string())),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(readBytes(saved), former);
    EXPECT_EQ(status(), "Not saved: mySlot.save is kept as it was");
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath(toWide(typed.string())),
                  wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_NE(readBytes(saved), former);
    EXPECT_EQ(status(), "Saved mySlot.save; the former file is kept as a backup");
}
