#include "frameFixture.h"

#include "dialogAnswers.h"
#include "eventLoopWait.h"
#include "frame/statusLine.h"
#include "frame/windowIcon.h"
#include "gameSave/gameLoading.h"
#include "slotComparison.h"
#include "support/wideNarrow.h"

#include <wx/dnd.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
GameSlotData slotOf(const fs::path& file)
{
    GameSlotData slot;
    std::ifstream in(file);
    gameLoading::readDataFromFile(in, slot);
    return slot;
}

wxArrayString filesOf(std::initializer_list<fs::path> paths)
{
    wxArrayString files;
    for (const fs::path& path : paths)
    {
        files.push_back(toWide(path.string()));
    }
    return files;
}
} // namespace

class DesktopTest : public FrameTest
{
protected:
    GameSlotData& slot() const { return frame->slotData.slot; }
    std::string shownSkill() const { return text(frame->gameObjectsPage.textCtrls.at(2)); }

    // Drops files on `window` as the desktop's drag and drop hands them over.
    static bool drop(wxWindow* window, const wxArrayString& files)
    {
        auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
        if (target == nullptr)
        {
            ADD_FAILURE() << "the window takes no file drops";
            return false;
        }
        return target->OnDropFiles(0, 0, files);
    }

    // Presses Ctrl+`key` on the real keyboard of the display, with the
    // pointer over the window (the server then sends the keys to it), and
    // runs the event loop until `done` holds or a few seconds have passed.
    void pressControlWith(char key, const std::function<bool()>& done, int modifiers = 0,
                          wxWindow* focus = nullptr) const
    {
        frame->Raise();
        wxWindow* const target = focus != nullptr ? focus : frame->logWindow;
        target->SetFocus();
        wxUIActionSimulator keyboard;
        const wxRect area = target->GetScreenRect();
        keyboard.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
        // The display moves the pointer when it gets to it.
        runEventLoopUntil([&] { return area.Contains(wxGetMousePosition()); });
        keyboard.Char(key, wxMOD_CONTROL | modifiers);
        runEventLoopUntil(done);
    }
};

TEST_F(DesktopTest, SlotOpenedFromOutsideLoadsAsTheLoadCommandDoes)
{
    const fs::path sample = copySample("gameInProgress.save");
    const GameSlotData expected = slotOf(sample);

    const std::size_t mark = logMark();
    frame->commands.openFromOutside(sample.string());
    EXPECT_EQ(logSince(mark), "Save file: '" + sample.string() + "' loaded with success !\n");
    EXPECT_TRUE(sameSlot(expected, slot()));
    EXPECT_EQ(shownSkill(), std::to_string(expected.skillLevel));
}

TEST_F(DesktopTest, MissingFileFromOutsideIsReportedAndChangesNothing)
{
    const GameSlotData before = slot();
    const fs::path missing = tempRoot / "nowhere" / "gone.save";

    const std::size_t mark = logMark();
    frame->commands.openFromOutside(missing.string());
    EXPECT_EQ(logSince(mark), "The file '" + missing.string() + "' doesn't exist.\n");
    EXPECT_TRUE(sameSlot(before, slot()));
}

TEST_F(DesktopTest, DroppedFileLoadsWhereverItIsDropped)
{
    // The two samples take turns, so that each drop changes the slot.
    const fs::path samples[] = {copySample("gameInProgress.save"), copySample("newGame.save")};
    wxTextCtrl* const field = frame->gameObjectsPage.textCtrls.at(2);
    wxWindow* const windows[] = {frame, field, frame->logWindow};

    for (std::size_t index = 0; index < std::size(windows); ++index)
    {
        const fs::path& sample = samples[index % 2];
        const GameSlotData expected = slotOf(sample);
        const std::size_t mark = logMark();
        EXPECT_TRUE(drop(windows[index], filesOf({sample})));
        EXPECT_EQ(logSince(mark), "Save file: '" + sample.string() + "' loaded with success !\n");
        EXPECT_TRUE(sameSlot(expected, slot()));
        EXPECT_EQ(text(field), std::to_string(expected.skillLevel));
    }
}

TEST_F(DesktopTest, DroppedPairLoadsNeitherAndSaysSoOnce)
{
    const fs::path first = copySample("gameInProgress.save");
    const fs::path second = copySample("newGame.save");
    const GameSlotData before = slot();
    const std::string skillBefore = shownSkill();

    const std::size_t mark = logMark();
    EXPECT_FALSE(drop(frame, filesOf({first, second})));
    EXPECT_EQ(logSince(mark),
              "Error: 2 files were dropped; drop one save file at a time, none was loaded \n");
    EXPECT_TRUE(sameSlot(before, slot()));
    EXPECT_EQ(shownSkill(), skillBefore);
}

TEST_F(DesktopTest, SlotFromOutsideAsksBeforeReplacingUnsavedWork)
{
    const fs::path sample = copySample("gameInProgress.save");
    const GameSlotData expected = slotOf(sample);
    wxTextCtrl* const header = frame->headerPage.textCtrls.at(0);
    // Typed as the keyboard does (with its text event), not applied.
    header->SetValue("typed by hand");
    const GameSlotData before = slot();
    const std::string loaded = "Save file: '" + sample.string() + "' loaded with success !\n";

    // Cancel: neither the slot nor the edit is touched, nothing is logged.
    std::size_t mark = logMark();
    wxTEST_DIALOG(EXPECT_FALSE(drop(frame, filesOf({sample}))),
                  wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(logSince(mark), "");
    EXPECT_TRUE(sameSlot(before, slot()));
    EXPECT_EQ(text(header), "typed by hand");

    wxTEST_DIALOG(frame->commands.openFromOutside(sample.string()),
                  wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(logSince(mark), "");
    EXPECT_TRUE(sameSlot(before, slot()));

    // Discard: the slot from outside replaces the work.
    mark = logMark();
    wxTEST_DIALOG(EXPECT_TRUE(drop(frame, filesOf({sample}))),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(logSince(mark), loaded);
    EXPECT_TRUE(sameSlot(expected, slot()));
    EXPECT_EQ(text(header), expected.campaignInfos);

    // Nothing unsaved any more: the next slot from outside loads at once.
    mark = logMark();
    frame->commands.openFromOutside(sample.string());
    EXPECT_EQ(logSince(mark), loaded);
}

TEST_F(DesktopTest, ShortcutsLeaveTheMenuLabelsAsTheyAre)
{
    for (const wxMenuItem* item :
         {frame->menuBar.loadGameSaveItem, frame->menuBar.saveGameSaveItem})
    {
        EXPECT_EQ(item->GetAccel(), nullptr) << item->GetItemLabel();
    }
    EXPECT_EQ(frame->menuBar.loadGameSaveItem->GetItemLabel(), "Load game save");
    EXPECT_EQ(frame->menuBar.saveGameSaveItem->GetItemLabel(), "Save game save");
}

TEST_F(DesktopTest, AddedItemsShowTheShortcutsThatRunThem)
{
    const struct
    {
        const wxMenuItem* item;
        int flags;
        int key;
    } items[] = {
        {frame->menuBar.saveItem, wxACCEL_CTRL, 'S'},
        {frame->menuBar.undoItem, wxACCEL_CTRL, 'Z'},
        {frame->menuBar.redoItem, wxACCEL_CTRL, 'Y'},
        {frame->menuBar.compareItem, wxACCEL_CTRL | wxACCEL_SHIFT, 'C'},
    };
    for (const auto& expected : items)
    {
        SCOPED_TRACE(toNarrow(expected.item->GetItemLabel()));
        const std::unique_ptr<wxAcceleratorEntry> shortcut(expected.item->GetAccel());
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(shortcut->GetFlags(), expected.flags);
        EXPECT_EQ(shortcut->GetKeyCode(), expected.key);
    }
    EXPECT_EQ(frame->menuBar.restoreBackupItem->GetAccel(), nullptr);
}

TEST_F(DesktopTest, ControlOLoadsThroughTheLoadDialog)
{
    const fs::path sample = copySample("gameInProgress.save");
    const GameSlotData expected = slotOf(sample);
    const std::string loaded = "Save file: '" + sample.string() + "' loaded with success !\n";

    const std::size_t mark = logMark();
    wxTEST_DIALOG(pressControlWith('o', [&] { return logSince(mark) == loaded; }),
                  ExpectFilePath(toWide(sample.string())));
    EXPECT_EQ(logSince(mark), loaded);
    EXPECT_TRUE(sameSlot(expected, slot()));
}

TEST_F(DesktopTest, ControlSSavesThroughTheSaveDialog)
{
    const fs::path target = savesFolder() / "fromShortcut.save";
    slot().skillLevel = 2;

    wxTEST_DIALOG(pressControlWith('s', [&] { return fs::exists(target); }),
                  ExpectFilePath(toWide(target.string())));
    ASSERT_TRUE(fs::exists(target));
    EXPECT_TRUE(sameSlot(slot(), slotOf(target)));
}

TEST_F(DesktopTest, ControlShiftSSavesThroughTheSaveDialog)
{
    const fs::path target = savesFolder() / "fromShortcut.save";
    slot().skillLevel = 2;

    wxTEST_DIALOG(pressControlWith(
                      's', [&] { return fs::exists(target); }, wxMOD_SHIFT),
                  ExpectFilePath(toWide(target.string())));
    ASSERT_TRUE(fs::exists(target));
    // "Save game save" writes the slot as it is: the fields are not applied.
    EXPECT_EQ(slotOf(target).skillLevel, 2u);
}

TEST_F(DesktopTest, ControlSWritesTheOpenFileWithoutADialog)
{
    const fs::path sample = copySample("gameInProgress.save");
    frame->commands.openFromOutside(sample.string());
    frame->gameObjectsPage.textCtrls.at(3)->SetValue("31337");

    pressControlWith('s', [&] { return slotOf(sample).objectValue3 == 31337u; });
    EXPECT_EQ(slotOf(sample).objectValue3, 31337u);
}

TEST_F(DesktopTest, ControlZInAFieldUndoesTheEditorsStepAndControlYRedoesIt)
{
    // On the first page, which the window shows.
    wxTextCtrl* const field = frame->headerPage.textCtrls.at(0);
    const std::string before = text(field);
    // A step before the one undone: one press undoes one step, although the
    // menu item shows the same shortcut as the frame's table.
    choose(SkillHardId);
    field->SetValue("4242");

    // The focus stays in the field: the keys reach the frame's shortcuts,
    // not the field's own undo, which GTK fields lack.
    pressControlWith(
        'z', [&] { return text(field) == before; }, 0, field);
    EXPECT_EQ(text(field), before);
    EXPECT_EQ(shownSkill(), "2");
    pressControlWith(
        'y', [&] { return text(field) == "4242"; }, 0, field);
    EXPECT_EQ(text(field), "4242");
    pressControlWith(
        'z', [&] { return text(field) == before; }, 0, field);
    pressControlWith(
        'z', [&] { return text(field) == "4242"; }, wxMOD_SHIFT, field);
    EXPECT_EQ(text(field), "4242");
}

TEST_F(DesktopTest, ControlQAsksTheWindowToClose)
{
    int closeRequests = 0;
    bool couldRefuse = false;
    // Stands in for the window's own close handling, and keeps it open.
    frame->Bind(wxEVT_CLOSE_WINDOW,
                [&](wxCloseEvent& event)
                {
                    ++closeRequests;
                    couldRefuse = event.CanVeto();
                    event.Veto();
                });

    pressControlWith('q', [&] { return closeRequests > 0; });
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(couldRefuse) << "Ctrl+Q must not force the window closed";
}

// Tab walks each page's fields in row order and then leaves the page for the
// log pane; Shift+Tab comes back. Real keys, so that the toolkit's own focus
// chain is what is tested.
// The restore list on the real keyboard, shown modal as the command shows
// it: Down then Enter takes the second row, Enter alone the newest, Escape
// cancels.
TEST_F(DesktopTest, KeyboardChoosesInTheRestoreList)
{
    const std::vector<RestoreChoice> choices = {
        {"/b/newest.save", "2026-12-17 01:50:12 +01:00", "Restore", "Same as the fields"},
        {"/b/older.save", "2026-12-16 10:00:00 +01:00", "Save in the editor", "1 field: Skill"},
    };
    const struct
    {
        std::vector<int> keys;
        int answer;
        int row;
    } cases[] = {
        {{WXK_DOWN, WXK_RETURN}, wxID_OK, 1},
        {{WXK_RETURN}, wxID_OK, 0},
        {{WXK_ESCAPE}, wxID_CANCEL, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys.back());
        RestoreBackupDialog dialog(frame, "slot.save", choices);
        bool ended = false;
        dialog.CallAfter(
            [&]
            {
                wxUIActionSimulator keyboard;
                const wxRect area = dialog.list->GetScreenRect();
                keyboard.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
                // The keys go where the focus is: in the list, once the dialog has it.
                runEventLoopUntil(
                    [&]
                    {
                        const wxWindow* focus = wxWindow::FindFocus();
                        return focus != nullptr &&
                               wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == &dialog;
                    },
                    std::chrono::seconds(5));
                for (const int key : c.keys)
                {
                    keyboard.Char(key);
                }
                runEventLoopUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(5));
                ended = !dialog.IsModal();
                if (!ended)
                {
                    dialog.EndModal(wxID_ABORT);
                }
            });
        const int answer = dialog.ShowModal();
        EXPECT_TRUE(ended) << "the keys did not end the dialog";
        EXPECT_EQ(answer, c.answer);
        ASSERT_NE(dialog.chosen(), nullptr);
        EXPECT_EQ(dialog.chosen()->backup, choices[static_cast<std::size_t>(c.row)].backup);
    }
}

TEST_F(DesktopTest, KeyboardTabWalksEveryPageToTheLogPane)
{
    const std::vector<wxTextCtrl*>* pages[] = {&frame->headerPage.textCtrls,
                                               &frame->gameObjectsPage.textCtrls,
                                               &frame->bagBonusesPage.textCtrls};
    const auto pressTab = [this](int modifiers)
    {
        wxWindow* const from = wxWindow::FindFocus();
        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_TAB, modifiers);
        runEventLoopUntil([from] { return wxWindow::FindFocus() != from; },
                          std::chrono::seconds(5));
        return wxWindow::FindFocus();
    };
    frame->Raise();
    for (std::size_t page = 0; page < std::size(pages); ++page)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<wxTextCtrl*>& fields = *pages[page];
        ASSERT_FALSE(fields.empty());
        frame->notebook->SetSelection(page);
        fields.front()->SetFocus();
        wxUIActionSimulator pointer;
        const wxRect area = fields.front()->GetScreenRect();
        pointer.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
        runEventLoopUntil([&] { return wxWindow::FindFocus() == fields.front(); },
                          std::chrono::seconds(5));
        ASSERT_EQ(wxWindow::FindFocus(), fields.front());
        for (std::size_t row = 1; row < fields.size(); ++row)
        {
            EXPECT_EQ(pressTab(0), fields[row]) << "row " << row;
        }
        EXPECT_EQ(pressTab(0), frame->logWindow);
        EXPECT_EQ(pressTab(wxMOD_SHIFT), fields.back());
    }

    // Ctrl+Page Up and Down change pages from within a field.
    const auto pressPageKey = [this](int key, int expectedPage)
    {
        wxUIActionSimulator keyboard;
        keyboard.Char(key, wxMOD_CONTROL);
        runEventLoopUntil([&] { return frame->notebook->GetSelection() == expectedPage; },
                          std::chrono::seconds(5));
        return frame->notebook->GetSelection();
    };
    EXPECT_EQ(pressPageKey(WXK_PAGEUP, 1), 1);
    EXPECT_EQ(pressPageKey(WXK_PAGEDOWN, 2), 2);
}

// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+Page Down and Up switch pages wherever the
// focus is: the log keeps it, a field of the page that goes hands it to the
// tab strip, and the tab strip takes one page per key, not two.
TEST_F(DesktopTest, KeyboardSwitchesPagesFromTheLogAFieldAndTheTabStrip)
{
    struct Press
    {
        int key;
        int modifiers;
        int page;
    };
    // From the first page, each press in turn; every key is seen at least once
    // as it wraps around.
    const std::vector<Press> presses{
        {WXK_TAB, wxMOD_CONTROL, 1},      {WXK_PAGEDOWN, wxMOD_CONTROL, 2},
        {WXK_TAB, wxMOD_CONTROL, 0},      {WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 2},
        {WXK_PAGEUP, wxMOD_CONTROL, 1},   {WXK_PAGEDOWN, wxMOD_CONTROL, 2},
        {WXK_PAGEDOWN, wxMOD_CONTROL, 0}, {WXK_PAGEUP, wxMOD_CONTROL, 2},
    };
    wxNotebook* const notebook = frame->notebook;
    const auto focusOn = [this](wxWindow* target)
    {
        frame->Raise();
        target->SetFocus();
        wxUIActionSimulator pointer;
        const wxRect area = target->GetScreenRect();
        // With no window manager, the keys go to the window under the pointer.
        pointer.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
        return waitFor([target] { return wxWindow::FindFocus() == target; });
    };
    const auto press = [&](const Press& p)
    {
        wxUIActionSimulator keyboard;
        keyboard.Char(p.key, p.modifiers);
        return waitFor([&] { return notebook->GetSelection() == p.page; });
    };

    notebook->SetSelection(0);
    ASSERT_TRUE(focusOn(frame->logWindow));
    for (const Press& p : presses)
    {
        SCOPED_TRACE("from the log to page " + std::to_string(p.page));
        EXPECT_TRUE(press(p));
        EXPECT_EQ(wxWindow::FindFocus(), frame->logWindow) << "the log lost the focus";
    }

    // A field of the page shown: the focus leaves the page that goes.
    notebook->SetSelection(0);
    for (const Press& p : presses)
    {
        SCOPED_TRACE("from a field to page " + std::to_string(p.page));
        const std::vector<wxTextCtrl*>& fields = frame->pages()[notebook->GetSelection()]->fields();
        ASSERT_FALSE(fields.empty());
        ASSERT_TRUE(focusOn(fields.front()));
        EXPECT_TRUE(press(p));
        EXPECT_TRUE(waitFor([&] { return wxWindow::FindFocus() == notebook; }))
            << "the focus stayed on a hidden field";
    }

    // The tab strip: one key, one page, though the notebook knows some of
    // these keys itself. The key after each checks that none moved twice.
    notebook->SetSelection(0);
    ASSERT_TRUE(focusOn(notebook));
    for (const Press& p : presses)
    {
        SCOPED_TRACE("from the tab strip to page " + std::to_string(p.page));
        EXPECT_TRUE(press(p));
    }
    EXPECT_EQ(notebook->GetSelection(), presses.back().page);
}

TEST_F(DesktopTest, WindowCarriesTheEditorsIcon)
{
    // Drawn once the event loop runs.
    runEventLoopUntil([this] { return !frame->GetIcons().IsEmpty(); }, std::chrono::seconds(5));
    const wxIconBundle& icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), WindowIconSizes.size());
    for (const int side : WindowIconSizes)
    {
        EXPECT_TRUE(icons.GetIconOfExactSize(wxSize(side, side)).IsOk()) << side << " px";
    }
    const wxIcon small = icons.GetIconOfExactSize(wxSize(32, 32));
    ASSERT_TRUE(small.IsOk());
    // The icon's dark blue tile fills the middle of its top edge.
    const wxImage picture = wxBitmap(small).ConvertToImage();
    EXPECT_EQ(picture.GetRed(16, 4), 0x2d);
    EXPECT_EQ(picture.GetGreen(16, 4), 0x4a);
    EXPECT_EQ(picture.GetBlue(16, 4), 0x6b);
}

// With no slot open, the status line says how to open one, the items that need
// one are greyed and Ctrl+Shift+C does nothing (Ctrl+S goes to the save dialog,
// see ControlSSavesThroughTheSaveDialog); once one is open they act.
TEST_F(DesktopTest, KeyboardReachesTheSlotItemsOnlyWithASlotOpen)
{
    // Any dialog a shortcut opened is refused and fails the test.
    class NoDialog : public wxModalDialogHook
    {
    public:
        NoDialog() { Register(); }
        ~NoDialog() override { Unregister(); }
        NoDialog(const NoDialog&) = delete;
        NoDialog& operator=(const NoDialog&) = delete;

    protected:
        int Enter(wxDialog* dialog) override
        {
            ADD_FAILURE() << "a dialog opened: " << toNarrow(dialog->GetTitle());
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
    };
    const MenuBar& menus = frame->menuBar;
    const struct
    {
        const char* name;
        const wxMenuItem* item;
        bool withNoSlot;
    } items[] = {
        {"Save", menus.saveItem, false},
        {"Restore a backup", menus.restoreBackupItem, false},
        {"Compare", menus.compareItem, false},
        {"Load game save", menus.loadGameSaveItem, true},
        {"Save game save", menus.saveGameSaveItem, true},
        {"Check current save", menus.checkCurrentSaveItem, true},
        {"Set slot infos before saving", menus.setSlotInfosItem, true},
    };
    for (const auto& item : items)
    {
        EXPECT_EQ(item.item->IsEnabled(), item.withNoSlot) << item.name;
    }
    EXPECT_EQ(toNarrow(frame->statusLine->GetLabel()),
              "No slot is open: open one with Ctrl+O or drop a slot file on the window");
    EXPECT_EQ(frame->GetTitle(), "Saves editor");

    // The keys are taken in turn: once the page key after it has switched the
    // page, Ctrl+Shift+C has been taken too.
    const auto pressThenSwitchPage = [this](char key, int modifiers)
    {
        frame->Raise();
        frame->logWindow->SetFocus();
        wxUIActionSimulator keyboard;
        const wxRect area = frame->logWindow->GetScreenRect();
        keyboard.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
        EXPECT_TRUE(waitFor([&] { return wxWindow::FindFocus() == frame->logWindow; }));
        const int page = (frame->notebook->GetSelection() + 1) % 3;
        keyboard.Char(key, wxMOD_CONTROL | modifiers);
        keyboard.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
        return waitFor([&] { return frame->notebook->GetSelection() == page; });
    };
    {
        const NoDialog refused;
        const std::size_t mark = logMark();
        EXPECT_TRUE(pressThenSwitchPage('C', wxMOD_SHIFT));
        EXPECT_EQ(frame->views.heldCompareWindow(), nullptr);
        EXPECT_EQ(logSince(mark), "");
    }

    frame->commands.openFromOutside(copySample("gameInProgress.save").string());
    for (const auto& item : items)
    {
        EXPECT_TRUE(item.item->IsEnabled()) << item.name;
    }
    EXPECT_EQ(toNarrow(frame->statusLine->GetLabel()), "Loaded gameInProgress.save");
    pressControlWith(
        'C', [this] { return frame->views.openedCompareWindow() != nullptr; }, wxMOD_SHIFT);
    EXPECT_NE(frame->views.openedCompareWindow(), nullptr);
}

// The menus open by their mnemonics, and an item's letter runs it: Alt+S opens
// Saves, whose fixed labels show unchanged, and L there is Load game save.
TEST_F(DesktopTest, KeyboardOpensAMenuAndAnItemByTheirMnemonics)
{
    const fs::path sample = copySample("gameInProgress.save");
    const std::string loaded = "Save file: '" + sample.string() + "' loaded with success !\n";
    frame->Raise();
    frame->logWindow->SetFocus();
    wxUIActionSimulator keyboard;
    const wxRect area = frame->logWindow->GetScreenRect();
    keyboard.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == frame->logWindow; }));

    const std::size_t mark = logMark();
    GtkWidget* const savesMenu = frame->menuBar.savesMenu->m_menu;
    wxTEST_DIALOG(
        {
            keyboard.Char('s', wxMOD_ALT);
            ASSERT_TRUE(waitFor([&] { return gtk_widget_get_mapped(savesMenu) != FALSE; }))
                << "Alt+S opened no menu";
            keyboard.Char('l');
            EXPECT_TRUE(waitFor([&] { return logSince(mark) == loaded; }));
        },
        ExpectFilePath(toWide(sample.string())));
    EXPECT_EQ(logSince(mark), loaded);
    EXPECT_EQ(frame->menuBar.loadGameSaveItem->GetItemLabel(), "Load game save");
}
