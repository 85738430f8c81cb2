#pragma once

#include "pages/pageRows.h"
#include "pages/shownTexts.h"

#include <cstddef>
#include <string>
#include <vector>

class wxNotebook;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;
class TextsBlocks;
class GameSlotData;
struct FieldVerdict;

// Third notebook tab: the bag-bonus counters of a slot, scrollable. Every
// change of a field shows at once what checking it would say.
class BagBonusesInterface
{
public:
    BagBonusesInterface(wxNotebook* notebook, const TextsBlocks& texts);

    void createInterface(const TextsBlocks& texts);
    void eraseWeaponItemsTextCtrlContent();
    void setTextCtrl(const GameSlotData& slot);
    void checkTextCtrl(GameSlotData& slot) const;
    // What checking the fields would say about row `row`. Checking reads as
    // many rows as a new record has counters (checkedCounters); the rows after
    // them are never read and always fine.
    FieldVerdict verdictOf(std::size_t row) const;
    // Shows on the field of `row` its verdict and whether it holds an edit
    // (`shown`); every change of its text and every remembering calls it.
    void showMarks(std::size_t row);
    // The same for every field, for mark colours of a new theme.
    void showAllMarks();

    // What the frame learns of the fields' state (`shown`): the field of
    // `row`, or every field, now shows the current slot; which fields hold an
    // edit not in it.
    void rememberShown(std::size_t row);
    void rememberAllShown();
    bool anyEdited() const;
    std::vector<std::string> editedLabels() const;
    // How far applying the fields into `slot` gets on this page.
    StoredRows storedRows(const GameSlotData& slot) const;

    wxScrolledWindow* panel = nullptr;
    std::vector<wxTextCtrl*> textCtrls;
    std::vector<wxStaticText*> staticTexts;
    std::size_t checkedCounters = 0;
    // Which fields still show the current slot.
    ShownTexts shown{textCtrls};
};
