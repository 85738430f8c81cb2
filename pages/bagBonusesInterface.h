#pragma once

#include <vector>

class wxNotebook;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;
class TextsBlocks;
class GameSlotData;

// Third notebook tab: the bag-bonus counters of a slot, scrollable.
class BagBonusesInterface
{
public:
    BagBonusesInterface(wxNotebook* notebook, const TextsBlocks& texts);

    void createInterface(const TextsBlocks& texts);
    void eraseWeaponItemsTextCtrlContent();
    void setTextCtrl(const GameSlotData& slot);
    void checkTextCtrl(GameSlotData& slot) const;

    wxScrolledWindow* panel = nullptr;
    std::vector<wxTextCtrl*> textCtrls;
    std::vector<wxStaticText*> staticTexts;
};
