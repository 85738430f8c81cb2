/*
 * Builds the main window's menu bar: "Saves", "Set values" with its five submenus, "Checking" and
 * "Edit". Every item is made first with its fixed id, then appended in a set order. The rim items
 * come from a label table with consecutive ids starting at NoRimId. editItemLabel words the undo
 * and redo items from the step's name and their shortcut. Undo and redo start disabled until the
 * first step.
 */
#include "frame/menuBar.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/translation.h>

namespace
{
// Only makes the item, as a plain entry with no help text and no submenu. It reaches the menu when
// Append is called on it.
wxMenuItem* makeItem(wxMenu* parent, int id, const wxString& label)
{
    return new wxMenuItem(parent, id, label, wxEmptyString, wxITEM_NORMAL, nullptr);
}
} // namespace

MenuBar::MenuBar()
{
    bar = new wxMenuBar();

    savesMenu = new wxMenu();
    setValuesMenu = new wxMenu();
    checkingMenu = new wxMenu();
    skillLevelMenu = new wxMenu();
    racketSizeMenu = new wxMenu();
    rimEvenMenu = new wxMenu();
    campaignTypeMenu = new wxMenu();
    headersStringsMenu = new wxMenu();

    loadGameSaveItem = makeItem(savesMenu, LoadGameSaveId, _("Load game save"));
    saveGameSaveItem = makeItem(savesMenu, SaveGameSaveId, _("Save game save"));
    checkCurrentSaveItem = makeItem(checkingMenu, CheckCurrentSaveId, _("Check current save"));
    setSlotInfosItem = makeItem(checkingMenu, SetSlotInfosId, _("Set slot infos before saving"));
    skillEasyItem = makeItem(skillLevelMenu, SkillEasyId, _("Set skill to easy"));
    skillMediumItem = makeItem(skillLevelMenu, SkillMediumId, _("Set skill to medium"));
    skillHardItem = makeItem(skillLevelMenu, SkillHardId, _("Set skill to hard"));
    smallRacketItem = makeItem(racketSizeMenu, SmallRacketId, _("Small racket"));
    mediumRacketItem = makeItem(racketSizeMenu, MediumRacketId, _("Medium racket"));
    largeRacketItem = makeItem(racketSizeMenu, LargeRacketId, _("LargeRacket"));
    campaignWithShopItem = makeItem(campaignTypeMenu, CampaignWithShopId, _("Campaign with shop"));
    campaignWithoutShopItem =
        makeItem(campaignTypeMenu, CampaignWithoutShopId, _("Campaign without shop"));
    campaignHeaderItem = makeItem(headersStringsMenu, CampaignHeaderId, _("Campaign header"));
    scoreHeaderItem = makeItem(headersStringsMenu, ScoreHeaderId, _("Score header"));
    // The items added beside the fixed ones have mnemonics and show their
    // shortcuts; the fixed labels stay as they are.
    restoreBackupItem = makeItem(savesMenu, RestoreBackupId, _("&Restore a backup"));
    // The text after the tab is shown as the item's shortcut. Ctrl+S and Ctrl+Shift+C are also
    // bound in the frame's accelerator table.
    saveItem = makeItem(savesMenu, SaveId, _("&Save") + "\tCtrl+S");
    compareItem = makeItem(savesMenu, CompareId, _("&Compare…") + "\tCtrl+Shift+C");
    editMenu = new wxMenu();
    undoItem = makeItem(editMenu, UndoId, editItemLabel(UndoId, ""));
    redoItem = makeItem(editMenu, RedoId, editItemLabel(RedoId, ""));

    // The list is emptied first, so the rim menu holds only the items made below.
    rimItems.clear();
    createRimEvenNumber();

    savesMenu->Append(loadGameSaveItem);
    savesMenu->Append(saveGameSaveItem);
    savesMenu->Append(saveItem);
    savesMenu->Append(restoreBackupItem);
    savesMenu->Append(compareItem);
    skillLevelMenu->Append(skillEasyItem);
    skillLevelMenu->Append(skillMediumItem);
    skillLevelMenu->Append(skillHardItem);
    racketSizeMenu->Append(smallRacketItem);
    racketSizeMenu->Append(mediumRacketItem);
    racketSizeMenu->Append(largeRacketItem);
    appendRimMenuItems();
    campaignTypeMenu->Append(campaignWithShopItem);
    campaignTypeMenu->Append(campaignWithoutShopItem);
    headersStringsMenu->Append(campaignHeaderItem);
    headersStringsMenu->Append(scoreHeaderItem);

    setValuesMenu->AppendSubMenu(skillLevelMenu, _("Set skill level"), wxEmptyString);
    setValuesMenu->AppendSubMenu(racketSizeMenu, _("Set racket size"), wxEmptyString);
    setValuesMenu->AppendSubMenu(rimEvenMenu, _("Set rim even"), wxEmptyString);
    setValuesMenu->AppendSubMenu(campaignTypeMenu, _("Set campaign type"), wxEmptyString);
    setValuesMenu->AppendSubMenu(headersStringsMenu, _("Set headers strings"), wxEmptyString);

    checkingMenu->Append(checkCurrentSaveItem);
    checkingMenu->Append(setSlotInfosItem);

    bar->Append(savesMenu, _("Saves"));
    bar->Append(setValuesMenu, _("Set values"));
    bar->Append(checkingMenu, _("Checking"));

    // Ids of their own, not wxID_UNDO and wxID_REDO: a text field that has
    // the focus takes those for its own undo, which GTK fields lack.
    editMenu->Append(undoItem);
    editMenu->Append(redoItem);
    bar->Append(editMenu, _("&Edit"));
    // Nothing to undo or redo before the first step.
    undoItem->Enable(false);
    redoItem->Enable(false);
}

void MenuBar::createRimEvenNumber()
{
    // wxTRANSLATE only marks the labels for translation. wxGetTranslation translates them at run
    // time when each item is made.
    static constexpr const char* labels[] = {wxTRANSLATE("No rim at all"),
                                             wxTRANSLATE("1 rim even"), wxTRANSLATE("2 rim even"),
                                             wxTRANSLATE("3 rim even")};
    // The four labels take the ids NoRimId to NoRimId + 3, one after another. The last one must
    // equal ThreeRimsId, which the static_assert in frameCommands.cpp checks against the rim count
    // range.
    int id = NoRimId;
    for (const char* label : labels)
    {
        rimItems.push_back(makeItem(rimEvenMenu, id++, wxGetTranslation(label)));
    }
}

void MenuBar::appendRimMenuItems()
{
    for (wxMenuItem* item : rimItems)
    {
        rimEvenMenu->Append(item);
    }
}

// Builds the Undo or Redo label with its shortcut. An empty step name gives "&Undo\tCtrl+Z". The
// step name "Rim & racket" gives "&Undo Rim && racket\tCtrl+Z", whose doubled '&' is shown as a
// single '&'.
wxString editItemLabel(int id, const wxString& stepName)
{
    // The step's name is shown as it is: a '&' in it is no mnemonic.
    wxString name = stepName;
    name.Replace("&", "&&");
    // Any id other than UndoId is worded as Redo.
    const bool undo = id == UndoId;
    if (name.empty())
    {
        // Redo shows Ctrl+Y, although the frame's accelerator table also binds Ctrl+Shift+Z to it.
        return (undo ? _("&Undo") : _("&Redo")) + (undo ? "\tCtrl+Z" : "\tCtrl+Y");
    }
    // The verb and the step's name, as the language words them.
    // TRANSLATORS: %s names the step, as "Load game save" or a field's label.
    const wxString label = undo ? _("&Undo %s") : _("&Redo %s");
    return wxString::Format(label, name) + (undo ? "\tCtrl+Z" : "\tCtrl+Y");
}
