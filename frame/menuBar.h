#pragma once

#include <wx/string.h>

#include <vector>

class wxMenu;
class wxMenuBar;
class wxMenuItem;

// The fixed ids of the menu commands. The preset handlers compute their value
// from these numbers, so they must never be toolkit-assigned.
enum MenuId
{
    LoadGameSaveId = 200,
    SaveGameSaveId = 201,
    CheckCurrentSaveId = 220,
    SetSlotInfosId = 230,
    SkillEasyId = 240,
    SkillMediumId = 241,
    SkillHardId = 242,
    SmallRacketId = 250,
    MediumRacketId = 251,
    LargeRacketId = 252,
    NoRimId = 260,
    OneRimId = 261,
    TwoRimsId = 262,
    ThreeRimsId = 263,
    CampaignWithShopId = 270,
    CampaignWithoutShopId = 271,
    CampaignHeaderId = 280,
    ScoreHeaderId = 281,
    // Commands added beside the fixed ones, outside their range.
    RestoreBackupId = 320,
    // 321 is the changed-file bar's "Reload" button.
    SaveId = 322,
    UndoId = 330,
    RedoId = 331,
    CompareId = 340,
    // 341 is the changed-file bar's "Compare" button.
};

// The label of the Undo (`id` UndoId) or Redo item naming the step it acts
// on (`stepName`, empty for none), with its mnemonic and shortcut.
wxString editItemLabel(int id, const wxString& stepName);

// Builds the whole menu tree. Everything it creates is handed to the toolkit:
// items to their menus, menus to the bar, and the bar to the frame that
// installs it.
class MenuBar
{
public:
    MenuBar();

    void createRimEvenNumber();
    void appendRimMenuItems();

    wxMenuBar* bar = nullptr;
    wxMenu* savesMenu = nullptr;
    wxMenu* setValuesMenu = nullptr;
    wxMenu* checkingMenu = nullptr;
    wxMenu* skillLevelMenu = nullptr;
    wxMenu* racketSizeMenu = nullptr;
    wxMenu* rimEvenMenu = nullptr;
    wxMenu* campaignTypeMenu = nullptr;
    wxMenu* headersStringsMenu = nullptr;
    wxMenuItem* loadGameSaveItem = nullptr;
    wxMenuItem* saveGameSaveItem = nullptr;
    wxMenuItem* checkCurrentSaveItem = nullptr;
    wxMenuItem* setSlotInfosItem = nullptr;
    wxMenuItem* skillEasyItem = nullptr;
    wxMenuItem* skillMediumItem = nullptr;
    wxMenuItem* skillHardItem = nullptr;
    wxMenuItem* smallRacketItem = nullptr;
    wxMenuItem* mediumRacketItem = nullptr;
    wxMenuItem* largeRacketItem = nullptr;
    wxMenuItem* campaignWithShopItem = nullptr;
    wxMenuItem* campaignWithoutShopItem = nullptr;
    wxMenuItem* campaignHeaderItem = nullptr;
    wxMenuItem* scoreHeaderItem = nullptr;
    // Last item of "Saves": load a slot from the backups folder.
    wxMenuItem* restoreBackupItem = nullptr;
    // "Saves": apply the fields and write the slot to the file it came from.
    wxMenuItem* saveItem = nullptr;
    // "Saves", after the others: opens the compare window.
    wxMenuItem* compareItem = nullptr;
    // "Edit", after the fixed menus: its two items name the step they act on.
    wxMenu* editMenu = nullptr;
    wxMenuItem* undoItem = nullptr;
    wxMenuItem* redoItem = nullptr;
    std::vector<wxMenuItem*> rimItems;
};
