#pragma once

#include "frame/menuBar.h"
#include "pages/bagBonusesInterface.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"
#include "saves/gameSlots.h"
#include "support/textsBlocks.h"

#include <wx/frame.h>
#include <wx/string.h>

#include <string>

class AppStartData;
class wxBoxSizer;
class wxCommandEvent;
class wxNotebook;
class wxPrefPathFinder;
class wxTextCtrl;

constexpr const char* FrameTitle = "Saves editor";

// The editor's main window: the three pages in a notebook above the log
// window. Every command is one of its menu handlers.
class MyFrame : public wxFrame
{
public:
    // `startData` must outlive the frame: its preference-path finder is used
    // again by every load and save dialog.
    explicit MyFrame(AppStartData& startData);
    ~MyFrame() override = default;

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

    // Checking and applying the fields.
    void runAssignations(GameSlotData& target) const;
    void checkTextCtrlValues() const;
    void setCurrentValuesToSlot();

    // Load and save dialogs.
    void loadFromFileDialog(wxCommandEvent& event);
    void saveToFileDialog(wxCommandEvent& event);
    // Loads the slot file at `path` into the current slot and refills the
    // pages, as a load from the dialog does; every way of opening a slot
    // goes through here. Needs the log window.
    void loadSlotFromPath(const std::string& path);

    MenuBar menuBar;
    wxNotebook* notebook;
    wxTextCtrl* logWindow;
    wxBoxSizer* mainSizer;
    HeaderInterface headerPage;
    GameObjectsInterface gameObjectsPage;
    BagBonusesInterface bagBonusesPage;
    GameSaveSlots slotData;
    const wxPrefPathFinder& prefPathFinder;
    TextsBlocks campaignTexts;
    wxString gameSavesPath;

private:
    // Both dialogs need the log window and a preference folder; reports
    // a missing folder and returns false.
    bool canOpenFileDialog();

    // A preset writes `value` into one game objects row; a missing row is
    // reported in the log window.
    template <typename Value> void putPreset(std::size_t row, Value value);
};
