#include "frame/statusLine.h"
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "frame/compareWindow.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/slotBackups.h"
#include "support/quoting.h"
#include "support/wideNarrow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Labels = std::vector<std::string>;

class CompareTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        slot = copySample("gameInProgress.save");
        frame->commands.load(slot.string());
        sample = frame->slotData.slot;
    }

    CompareWindow* window() const { return frame->views.openedCompareWindow(); }

    // Keeps `backup` as a backup of the slot made by `source`, then puts the
    // sample back into the file, which the frame has open.
    void keepBackup(const GameSlotData& backup, BackupSource source = BackupSource::EditorSave)
    {
        writeSlot(slot, backup);
        SlotBackups(frame->openSlot.backupsFolder()).keep(slot, source);
        writeSlot(slot, sample);
    }

    std::string objectLabel(std::size_t row) const
    {
        return toNarrow(frame->gameObjectsPage.staticTexts.at(row)->GetLabel());
    }
    std::string bagLabel(std::size_t row) const
    {
        return toNarrow(frame->bagBonusesPage.staticTexts.at(row)->GetLabel());
    }
    std::string headerLabel(std::size_t row) const
    {
        return toNarrow(frame->headerPage.staticTexts.at(row)->GetLabel());
    }

    // What the list shows: the labels of the rows marked as differing.
    Labels differingLabels() const
    {
        Labels labels;
        for (int item = 0; item < window()->rows->GetItemCount(); ++item)
        {
            if (!window()->rows->GetTextValue(item, 3).empty())
            {
                labels.push_back(toNarrow(window()->rows->GetTextValue(item, 0)));
            }
        }
        return labels;
    }
    int rowOf(const std::string& label) const
    {
        for (int item = 0; item < window()->rows->GetItemCount(); ++item)
        {
            if (toNarrow(window()->rows->GetTextValue(item, 0)) == label)
            {
                return item;
            }
        }
        ADD_FAILURE() << "no row '" << label << "'";
        return -1;
    }
    std::string cell(const std::string& label, int column) const
    {
        return toNarrow(window()->rows->GetTextValue(rowOf(label), column));
    }
    // As a click does: the row selected, then the control's event.
    void selectRow(const std::string& label) const
    {
        wxDataViewListCtrl* list = window()->rows;
        list->SelectRow(static_cast<unsigned>(rowOf(label)));
        wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, list, list->GetSelection());
        list->ProcessWindowEvent(event);
    }

    // The entry `nth` (from 0) among those whose label begins with `start`.
    static int entryOf(const wxChoice* choice, const std::string& start, int nth = 0)
    {
        for (unsigned i = 0; i < choice->GetCount(); ++i)
        {
            if (choice->GetString(i).utf8_string().rfind(start, 0) == 0 && nth-- == 0)
            {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no entry '" << start << "'";
        return 0;
    }
    // Chooses the entry as the user does: the choice's own event.
    static void pick(wxChoice* choice, const std::string& start, int nth = 0)
    {
        const int entry = entryOf(choice, start, nth);
        choice->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(entry);
        choice->ProcessWindowEvent(event);
    }
    static void click(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    static void writeSlot(const fs::path& path, const GameSlotData& record)
    {
        writeBytes(path, gameSaving::encodeSlot(record));
    }
    std::vector<SlotBackup> backups() const
    {
        return SlotBackups(frame->openSlot.backupsFolder()).list(slot);
    }

    fs::path slot;
    GameSlotData sample;
};

// Every way a version is chosen, against every other kind: shown fields with
// an edit not applied, the slot after an apply, the file another program
// rewrote, two backups and another slot file.
TEST_F(CompareTest, ListsExactlyTheDifferingFieldsByLabelForEachPairOfVersions)
{
    GameSlotData backup = sample;
    backup.leadingValue += 1;
    backup.scoreAndCoinsInfos = "Score 1 - Coins 2";
    writeSlot(slot, backup);
    SlotBackups(frame->openSlot.backupsFolder()).keep(slot, BackupSource::EditorSave);
    GameSlotData disk = sample;
    disk.rimCount = sample.rimCount == 3 ? 1 : 3;
    disk.bagBonuses.at(2) += 5;
    writeSlot(slot, disk);
    SlotBackups(frame->openSlot.backupsFolder()).keep(slot, BackupSource::EditorSave);
    GameSlotData other = sample;
    other.racketSize = sample.racketSize == 3 ? 1 : 3;
    const fs::path otherFile = tempRoot / "other.save";
    writeSlot(otherFile, other);

    frame->gameObjectsPage.textCtrls.at(2)->SetValue(sample.skillLevel == 2 ? "3" : "2");
    choose(SetSlotInfosId);
    frame->gameObjectsPage.textCtrls.at(3)->SetValue(std::to_string(sample.objectValue3 + 7));

    ASSERT_EQ(window(), nullptr) << "made before it was asked for";
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    // The watcher may keep the same versions; identical bytes are kept once.
    ASSERT_EQ(backups().size(), 2u);
    wxChoice* left = window()->leftChoice;
    wxChoice* right = window()->rightChoice;
    // It opens on the fields as shown against the file on disk.
    EXPECT_EQ(left->GetSelection(), entryOf(left, "The fields as shown now"));
    EXPECT_EQ(right->GetSelection(), entryOf(right, "The file on disk"));
    // Backups newest first, each with how many fields differ from the fields as shown.
    EXPECT_NE(left->GetString(entryOf(left, "Backup of", 1))
                  .utf8_string()
                  .find("4 fields differ from now"),
              std::string::npos);

    const std::string skill = objectLabel(2);
    const std::string coins = objectLabel(3);
    const std::string rim = objectLabel(8);
    const std::string racket = objectLabel(5);
    const std::string bombs = bagLabel(2);
    const std::string score = headerLabel(1);
    const struct
    {
        const char* left;
        int leftNth;
        const char* right;
        int rightNth;
        Labels differing;
    } pairs[] = {
        {"The fields as shown now", 0, "The file on disk", 0, {skill, coins, rim, bombs}},
        {"The slot as last applied", 0, "The file on disk", 0, {skill, rim, bombs}},
        {"The fields as shown now", 0, "The slot as last applied", 0, {coins}},
        {"The slot as last applied", 0, "Backup of", 1, {"Leading value", skill, score}},
        {"The file on disk", 0, "Backup of", 0, {}},
        {"Backup of", 1, "Another slot file", 0, {"Leading value", racket, score}},
    };
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(std::string(pair.left) + " / " + pair.right);
        pick(left, pair.left, pair.leftNth);
        if (std::string(pair.right) == "Another slot file")
        {
            wxTEST_DIALOG(pick(right, pair.right), ExpectFilePath(toWide(otherFile.string())));
            EXPECT_EQ(right->GetSelection(), entryOf(right, "Slot file"));
        }
        else
        {
            pick(right, pair.right, pair.rightNth);
        }
        EXPECT_EQ(differingLabels(), pair.differing);
        const std::string count = toNarrow(window()->countText->GetLabel());
        EXPECT_EQ(count,
                  pair.differing.empty()
                      ? "No field differs."
                      : std::to_string(pair.differing.size()) +
                            (pair.differing.size() == 1 ? " field differs." : " fields differ."));
        EXPECT_TRUE(toNarrow(window()->problemText->GetLabel()).empty())
            << toNarrow(window()->problemText->GetLabel());
    }
}

TEST_F(CompareTest, AFieldThatDoesNotReadIsShownAsItsTextAndDiffers)
{
    frame->gameObjectsPage.textCtrls.at(3)->SetValue("x12");
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(differingLabels(), Labels{objectLabel(3)});
    EXPECT_EQ(cell(objectLabel(3), 1), "x12 (does not read)");
    EXPECT_EQ(cell(objectLabel(3), 2), std::to_string(sample.objectValue3));
}

// "Use this value" with the button and with Enter on the row: the record
// takes the value, and a field the pages show shows it unedited. Either way
// one undo puts everything back.
TEST_F(CompareTest, UseThisValueIsOneStep)
{
    GameSlotData backup = sample;
    backup.leadingValue += 3;
    backup.skillLevel = sample.skillLevel == 2 ? 3 : 2;
    keepBackup(backup);
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    pick(window()->rightChoice, "Backup of");
    ASSERT_EQ(differingLabels(), (Labels{"Leading value", objectLabel(2)}));

    const struct
    {
        // As the list and the status line show it, and as the log names it.
        std::string label;
        std::string logged;
        bool byEnter;
        std::function<bool()> taken;
    } uses[] = {
        {objectLabel(2), objectLabel(2), false,
         [&]
         {
             return text(frame->gameObjectsPage.textCtrls.at(2)) ==
                        std::to_string(backup.skillLevel) &&
                    frame->slotData.slot.skillLevel == backup.skillLevel &&
                    !frame->gameObjectsPage.shown.edited(2);
         }},
        // No page shows it: the list names it in words, the log by its key.
        {"Leading value", "leadingValue", true,
         [&] { return frame->slotData.slot.leadingValue == backup.leadingValue; }},
    };
    for (const auto& use : uses)
    {
        SCOPED_TRACE(use.label);
        const std::string before = gameSaving::encodeSlot(frame->slotData.slot);
        const std::string skillText = text(frame->gameObjectsPage.textCtrls.at(2));
        const std::size_t mark = logMark();
        selectRow(use.label);
        if (use.byEnter)
        {
            wxDataViewListCtrl* list = window()->rows;
            wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, list,
                                  list->RowToItem(list->GetSelectedRow()));
            list->ProcessWindowEvent(event);
        }
        else
        {
            ASSERT_TRUE(window()->useButton->IsEnabled());
            click(window()->useButton);
        }
        EXPECT_TRUE(use.taken());
        EXPECT_EQ(frame->openSlot.undoName(), "Use this value");
        EXPECT_NE(logSince(mark).find("'" + use.logged + "'"), std::string::npos) << logSince(mark);
        EXPECT_EQ(toNarrow(frame->statusLine->GetLabel()).rfind(use.label + " is now ", 0), 0u)
            << toNarrow(frame->statusLine->GetLabel());
        // The window follows: that row no longer differs.
        const Labels now = differingLabels();
        EXPECT_EQ(std::count(now.begin(), now.end(), use.label), 0);

        frame->openSlot.undo();
        EXPECT_FALSE(use.taken());
        EXPECT_EQ(gameSaving::encodeSlot(frame->slotData.slot), before);
        EXPECT_EQ(text(frame->gameObjectsPage.textCtrls.at(2)), skillText);
        EXPECT_EQ(differingLabels(), (Labels{"Leading value", objectLabel(2)}));
    }
}

// A ball speed with more decimals than the field shows: taken from a backup
// and saved, or applied untouched, the file holds it exactly.
TEST_F(CompareTest, AnExactBallSpeedSurvivesUseThisValueApplyAndSave)
{
    GameSlotData backup = sample;
    backup.objectValue4 = 0.1234567;
    keepBackup(backup);
    frame->commands.load(slot.string());
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    pick(window()->rightChoice, "Backup of");
    const std::string speed = objectLabel(4);
    ASSERT_EQ(differingLabels(), Labels{speed});

    selectRow(speed);
    click(window()->useButton);
    EXPECT_EQ(frame->slotData.slot.objectValue4, 0.1234567);
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls.at(4)), "0.123457");
    EXPECT_EQ(differingLabels(), Labels{});

    choose(SaveId);
    EXPECT_EQ(readBytes(slot), gameSaving::encodeSlot(backup));
    pick(window()->leftChoice, "The file on disk");
    EXPECT_EQ(differingLabels(), Labels{});

    // Loaded, applied and saved without a touch of the field: still exact.
    frame->commands.load(slot.string());
    choose(SetSlotInfosId);
    EXPECT_EQ(frame->slotData.slot.objectValue4, 0.1234567);
    choose(SaveId);
    EXPECT_EQ(readBytes(slot), gameSaving::encodeSlot(backup));

    // A speed typed, even the same digits written otherwise, is read as typed.
    frame->gameObjectsPage.textCtrls.at(4)->SetValue("0.1234570");
    choose(SaveId);
    EXPECT_EQ(frame->slotData.slot.objectValue4, 0.123457);
}

TEST_F(CompareTest, RestoreThisVersionIsOneStepAndWritesNothing)
{
    GameSlotData backup = sample;
    backup.rimCount = sample.rimCount == 3 ? 1 : 3;
    backup.campaignInfos = "Restored campaign";
    keepBackup(backup);
    const std::string onDisk = readBytes(slot);
    frame->gameObjectsPage.textCtrls.at(3)->SetValue("99");
    frame->openSlot.endTyping();
    const std::string texts = text(frame->gameObjectsPage.textCtrls.at(3));

    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    pick(window()->rightChoice, "Backup of");
    // With the fields as shown on the left, the buttons take from the right.
    EXPECT_EQ(window()->takeFrom->GetSelection(), 1);
    const std::size_t mark = logMark();
    ASSERT_TRUE(window()->restoreButton->IsEnabled());
    click(window()->restoreButton);

    EXPECT_EQ(gameSaving::encodeSlot(frame->slotData.slot), gameSaving::encodeSlot(backup));
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls.at(8)), std::to_string(backup.rimCount));
    EXPECT_EQ(text(frame->headerPage.textCtrls.at(0)), "Restored campaign");
    EXPECT_EQ(differingLabels(), Labels{});
    EXPECT_EQ(readBytes(slot), onDisk);
    EXPECT_TRUE(frame->openSlot.modified());
    EXPECT_EQ(frame->openSlot.undoName(), "Restore this version");
    EXPECT_NE(logSince(mark).find("the backup '"), std::string::npos) << logSince(mark);
    EXPECT_EQ(toNarrow(frame->statusLine->GetLabel()),
              "The fields and the slot now hold the chosen version; the file is written when you "
              "save");

    frame->openSlot.undo();
    EXPECT_EQ(gameSaving::encodeSlot(frame->slotData.slot), gameSaving::encodeSlot(sample));
    EXPECT_EQ(text(frame->gameObjectsPage.textCtrls.at(3)), texts);
    EXPECT_EQ(text(frame->headerPage.textCtrls.at(0)), sample.campaignInfos);
}

// A backup is listed at its local time with the offset, and by what made
// it; restoring it there and saving writes the slot, and the file the save
// replaces is kept as a restore's backup, the restored one left as it was.
TEST_F(CompareTest, BackupsShowLocalTimeAndSourceAndRestoringOneSavesTheSlot)
{
    const LocalZone zone("<-0330>3:30");
    GameSlotData backup = sample;
    backup.campaignInfos = "Restored campaign";
    keepBackup(backup, BackupSource::GameWrite);
    const std::string onDisk = readBytes(slot);
    const SlotBackup kept = backups().front();

    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    const std::string label =
        toNarrow(window()->rightChoice->GetString(entryOf(window()->rightChoice, "Backup of")));
    EXPECT_EQ(label.rfind("Backup of " + localTimeText(kept.when) + " (Written by the game): ", 0),
              0u)
        << label;
    EXPECT_NE(label.find(" -03:30 "), std::string::npos) << label;

    pick(window()->rightChoice, "Backup of");
    click(window()->restoreButton);
    EXPECT_EQ(readBytes(slot), onDisk);
    choose(SaveId);
    EXPECT_EQ(readBytes(slot), gameSaving::encodeSlot(backup));
    EXPECT_EQ(readBytes(kept.path), gameSaving::encodeSlot(backup));
    ASSERT_EQ(backups().size(), 2u);
    EXPECT_EQ(readBytes(backups().front().path), onDisk);
    EXPECT_EQ(backups().front().source, BackupSource::Restore);
    EXPECT_EQ(toNarrow(frame->GetTitle()), slot.filename().string() + " - Saves editor");
}

TEST_F(CompareTest, TheChangedFileBarsCompareOpensOnTheNewFile)
{
    GameSlotData written = sample;
    written.objectValue7 += 2;
    const fs::path staged = tempRoot / "staged.save";
    writeSlot(staged, written);
    const std::string command = "cp " + quoted(staged.string()) + " " + quoted(slot.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return frame->changedFileBar()->IsShown(); }));
    ASSERT_TRUE(frame->changedFileBar()->HasButtonId(CompareChangedFileId));
    ASSERT_EQ(window(), nullptr);

    wxCommandEvent event(wxEVT_BUTTON, CompareChangedFileId);
    event.SetEventObject(frame->changedFileBar());
    frame->changedFileBar()->ProcessWindowEvent(event);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->rightChoice->GetSelection(),
              entryOf(window()->rightChoice, "The file on disk"));
    EXPECT_EQ(differingLabels(), Labels{objectLabel(7)});
    EXPECT_EQ(cell(objectLabel(7), 2), std::to_string(written.objectValue7));
    // Reload stays on offer beside it.
    EXPECT_TRUE(frame->changedFileBar()->IsShown());
}

TEST_F(CompareTest, EscapeClosesTheWindowAndTheMenuOpensItAgain)
{
    const wxMenuItem* item = frame->menuBar.compareItem;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId(), CompareId);
    EXPECT_EQ(item->GetItemLabelText().utf8_string(), "Compare…");
    EXPECT_EQ(frame->menuBar.savesMenu->GetMenuItems().GetLast()->GetData(), item);
    for (int round = 0; round < 2; ++round)
    {
        choose(CompareId);
        ASSERT_NE(window(), nullptr);
        EXPECT_TRUE(window()->IsShown());
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(window()->rows);
        window()->rows->ProcessWindowEvent(escape);
        EXPECT_EQ(window(), nullptr);
    }
}
// Steps, undos and redos refresh the window from the versions it has read:
// neither the file nor a backup is read again while they stay the same. Once
// closed, the window is let go, and a step finds none to refresh.
TEST_F(CompareTest, AStepReadsNoFileAgainAndAClosedWindowIsLetGo)
{
    GameSlotData backup = sample;
    backup.rimCount = sample.rimCount == 3 ? 1 : 3;
    keepBackup(backup);
    // Written an hour ago: a file written within the clock tick of its read
    // is read at each look.
    const timespec anHourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    for (const fs::path& file : {slot, backups().at(0).path})
    {
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
    }
    frame->commands.load(slot.string());
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    pick(window()->rightChoice, "Backup of");
    ASSERT_EQ(differingLabels(), Labels{objectLabel(8)});
    const std::size_t reads = window()->versions().fileReads();
    EXPECT_EQ(reads, 2u) << "the file and the backup, once each";

    selectRow(objectLabel(8));
    click(window()->useButton);
    EXPECT_EQ(differingLabels(), Labels{});
    frame->openSlot.undo();
    EXPECT_EQ(differingLabels(), Labels{objectLabel(8)});
    frame->openSlot.redo();
    EXPECT_EQ(differingLabels(), Labels{});
    EXPECT_EQ(window()->versions().fileReads(), reads);

    window()->Close();
    EXPECT_EQ(window(), nullptr);
    ASSERT_TRUE(waitFor([&] { return frame->views.heldCompareWindow() == nullptr; }));
    frame->openSlot.undo();
    EXPECT_EQ(frame->slotData.slot.rimCount, sample.rimCount);
    EXPECT_EQ(window(), nullptr);
}

// By the keyboard alone, as a user without a mouse does: a version chosen with
// Alt+Down, Down and Enter keeps the focus on its chooser, and Escape then
// closes the window.
TEST_F(CompareTest, AVersionChosenByKeysKeepsTheFocusAndEscapeCloses)
{
    SlotBackups(frame->openSlot.backupsFolder()).keep(slot, BackupSource::EditorSave);
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    wxChoice* right = window()->rightChoice;
    const int before = right->GetSelection();
    ASSERT_LT(before + 1, static_cast<int>(right->GetCount()));
    window()->Raise();
    wxUIActionSimulator keyboard;
    const wxRect area = right->GetScreenRect();
    // With no window manager, the keys go to the window under the pointer.
    keyboard.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
    ASSERT_TRUE(waitFor(
        [&]
        {
            wxWindow* focus = wxWindow::FindFocus();
            return focus != nullptr && wxGetTopLevelParent(focus) == window();
        }));
    right->SetFocus();
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == right; }));

    // Each key waits for what the one before it opened or closed: the list
    // pops up after Alt+Down, and keys sent before that would go elsewhere.
    const auto popupShown = [&]
    {
        gboolean shown = FALSE;
        g_object_get(G_OBJECT(right->GetHandle()), "popup-shown", &shown, nullptr);
        return shown != FALSE;
    };
    keyboard.Char(WXK_DOWN, wxMOD_ALT);
    ASSERT_TRUE(waitFor(popupShown)) << "Alt+Down did not open the list";
    keyboard.Char(WXK_DOWN);
    keyboard.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return !popupShown(); })) << "Enter did not close the list";
    ASSERT_TRUE(waitFor([&] { return right->GetSelection() != before; }));
    EXPECT_TRUE(waitFor([&] { return wxWindow::FindFocus() == right; }))
        << "the focus left the chooser";

    keyboard.Char(WXK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return window() == nullptr; })) << "Escape did not close it";
}

// "Only the fields that differ" lists exactly the differing rows, which are
// bold as well as marked in words; the buttons act on the row chosen in the
// shorter list, and the restore button names the side it restores.
TEST_F(CompareTest, OnlyTheDifferingFieldsAreListedBoldAndRestoreNamesItsSide)
{
    GameSlotData backup = sample;
    backup.rimCount = sample.rimCount == 3 ? 1 : 3;
    backup.bagBonuses.at(1) += 4;
    keepBackup(backup);
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    pick(window()->rightChoice, "Backup of");
    const Labels differing{objectLabel(8), bagLabel(1)};
    ASSERT_EQ(differingLabels(), differing);

    wxDataViewListCtrl* list = window()->rows;
    const auto boldLabels = [&]
    {
        Labels bold;
        for (int item = 0; item < list->GetItemCount(); ++item)
        {
            wxDataViewItemAttr attr;
            if (list->GetModel()->GetAttr(list->RowToItem(item), 0, attr) && attr.GetBold())
            {
                bold.push_back(toNarrow(list->GetTextValue(static_cast<unsigned>(item), 0)));
            }
        }
        return bold;
    };
    EXPECT_EQ(boldLabels(), differing);
    EXPECT_EQ(static_cast<std::size_t>(list->GetItemCount()), window()->comparison().rows.size());

    wxCheckBox* only = window()->onlyDiffering;
    for (const bool on : {true, false, true})
    {
        only->SetValue(on);
        wxCommandEvent toggled(wxEVT_CHECKBOX, only->GetId());
        toggled.SetEventObject(only);
        toggled.SetInt(on ? 1 : 0);
        only->ProcessWindowEvent(toggled);
        EXPECT_EQ(static_cast<std::size_t>(list->GetItemCount()),
                  on ? differing.size() : window()->comparison().rows.size());
        EXPECT_EQ(differingLabels(), differing);
        EXPECT_EQ(boldLabels(), differing);
    }
    selectRow(bagLabel(1));
    click(window()->useButton);
    EXPECT_EQ(frame->slotData.slot.bagBonuses.at(1), backup.bagBonuses.at(1));
    EXPECT_EQ(frame->slotData.slot.rimCount, sample.rimCount);
    EXPECT_EQ(differingLabels(), Labels{objectLabel(8)});

    EXPECT_EQ(toNarrow(window()->restoreButton->GetLabel()), "Re&store the right version");
    window()->takeFrom->SetSelection(0);
    wxCommandEvent side(wxEVT_RADIOBOX, window()->takeFrom->GetId());
    side.SetEventObject(window()->takeFrom);
    window()->takeFrom->ProcessWindowEvent(side);
    EXPECT_EQ(toNarrow(window()->restoreButton->GetLabel()), "Re&store the left version");
    EXPECT_FALSE(window()->restoreButton->IsEnabled()) << "the fields as shown are on the left";
}

// The slot's backups folder is there but cannot be read (a folder in place
// of its record fails for root too): the window and the log say why, once,
// and the next save fails rather than start a second folder for the slot.
TEST_F(CompareTest, BackupsThatCannotBeReadAreSaidInTheWindowAndTheLog)
{
    frame->gameObjectsPage.textCtrls.at(2)->SetValue("3");
    ASSERT_TRUE(frame->commands.save());
    const fs::path own = SlotBackups(frame->openSlot.backupsFolder()).folderOf(slot);
    ASSERT_FALSE(own.empty());
    fs::remove(own / SlotRecordName);
    fs::create_directory(own / SlotRecordName);
    const std::size_t mark = logMark();
    choose(CompareId);
    ASSERT_NE(window(), nullptr);
    const std::string shown = toNarrow(window()->problemText->GetLabel());
    EXPECT_NE(shown.find(own.string()), std::string::npos) << shown;
    EXPECT_NE(shown.find("Is a directory"), std::string::npos) << shown;
    frame->views.refreshCompareWindow();
    const std::string said = "Error: the backups of '" + slot.string() + "' cannot be listed: ";
    const std::string log = logSince(mark);
    ASSERT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << "said once: " << log;
    EXPECT_NE(log.find("Is a directory", log.find(said)), std::string::npos) << log;

    frame->gameObjectsPage.textCtrls.at(2)->SetValue("4");
    EXPECT_FALSE(frame->commands.save());
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(frame->openSlot.backupsFolder()))
    {
        folders.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(folders, std::vector<std::string>{own.filename().string()});
}
} // namespace
