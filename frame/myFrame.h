#pragma once

#include "frame/menuBar.h"
#include "frame/openSlot.h"
#include "frame/slotCommands.h"
#include "frame/slotViews.h"
#include "pages/bagBonusesInterface.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"
#include "saves/gameSlots.h"
#include "support/textsBlocks.h"

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <array>
#include <filesystem>
#include <string>

class AppStartData;
class StatusLine;
class wxBoxSizer;
class wxCommandEvent;
class wxInfoBar;
class wxNotebook;
class wxPrefPathFinder;
class wxTextCtrl;

// The "Reload" button of the bar shown when the open file changed on disk.
constexpr int ReloadChangedFileId = 321;
// Its "Compare" button, beside "Reload".
constexpr int CompareChangedFileId = 341;
// Ctrl+Q has no menu item; its command id lies outside the menu's fixed range.
constexpr int CloseShortcutId = wxID_EXIT;

// The editor's main window: the three pages in a notebook above the log
// window, the menus, the changed-file bar and the window's place on the
// desktop. What the commands do is the open slot's (OpenSlot, the document)
// and its commands' (SlotCommands), which ask through the window's questions;
// what the window shows of the slot follows it (SlotViews).
class MyFrame : public wxFrame
{
public:
    // `startData` must outlive the frame: its preference-path finder is used
    // again by every load and save dialog.
    explicit MyFrame(AppStartData& startData);
    ~MyFrame() override;

    void logPrefPathStatus();
    void atStartLogging(const AppStartData& startData);
    void setWidgetsWithLoadedSlot();
    void bindMenuBar();

    // Presets and header strings.
    void bindSkillLevelMenu(wxCommandEvent& event);
    void bindRacketSize(wxCommandEvent& event);
    void bindRimSize(wxCommandEvent& event);
    void bindCampaignType(wxCommandEvent& event);
    void bindCampaignHeaderMenu(wxCommandEvent& event);
    void bindScoreHeaderMenu(wxCommandEvent& event);

    // Checking and applying the fields: the open slot's, named here.
    void runAssignations(GameSlotData& target) const;
    void checkTextCtrlValues() const;
    void setCurrentValuesToSlot();

    // Load and save dialogs: the slot commands', named here.
    void loadFromFileDialog(wxCommandEvent& event);
    void saveToFileDialog(wxCommandEvent& event);

    MenuBar menuBar;
    wxNotebook* notebook;
    wxTextCtrl* logWindow;
    wxBoxSizer* mainSizer;
    HeaderInterface headerPage;
    GameObjectsInterface gameObjectsPage;
    BagBonusesInterface bagBonusesPage;
    // The three pages in tab order, for what is done to every page alike.
    std::array<FieldPage*, 3> pages() { return {&headerPage, &gameObjectsPage, &bagBonusesPage}; }
    GameSaveSlots slotData;
    const wxPrefPathFinder& prefPathFinder;
    TextsBlocks campaignTexts;
    wxString gameSavesPath;
    // Under the log window: the outcome of the last command in plain words,
    // announced to screen readers.
    StatusLine* statusLine;
    // The open slot, the document: `slotData`'s record, the file it came
    // from, the backups, the history, and what the fields show of it.
    OpenSlot openSlot;
    // Loading, saving, restoring and reloading, with the questions before them.
    SlotCommands commands;
    // The title, the Edit menu, the status line, the watch and the compare
    // window, following the open slot.
    SlotViews views;

    // Above the pages, hidden until the open file changes on disk: made at
    // its first use, the window starts without it.
    wxInfoBar* changedFileBar();

private:
    // Window icon, keyboard shortcuts, file drops, activation and closing.
    void connectToDesktop();
    // The changed-file bar: with its "Reload" and "Compare" buttons, about
    // the slot at `path`; without them, about that slot deleted or renamed
    // away; and put away when it shows.
    void showReloadBar(const std::filesystem::path& path);
    void showGoneBar(const std::filesystem::path& path);
    void dismissChangedFileBar();

    wxInfoBar* changedFileBarWindow = nullptr;
};
