#pragma once

#include "pages/fieldPage.h"

#include <cstddef>

class wxNotebook;
class wxScrolledWindow;
class TextsBlocks;
class GameSlotData;

// Third notebook tab: the bag-bonus counters of a slot, scrollable. Checking
// as typed judges as many rows as a new record has counters; applying reads
// as many as both the page and the record have, and never resizes the
// counters.
class BagBonusesInterface : public FieldPage
{
public:
    BagBonusesInterface(wxNotebook* notebook, const TextsBlocks& texts,
                        PageRows when = PageRows::AtOnce);

    void createInterface(const TextsBlocks& texts) override;
    void eraseWeaponItemsTextCtrlContent();
    void setTextCtrl(const GameSlotData& slot);
    std::size_t rowsRead(const GameSlotData& slot) const override;

    wxScrolledWindow* panel = nullptr;
};
