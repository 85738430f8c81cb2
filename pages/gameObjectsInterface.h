#pragma once

#include "fields/gameObjectRows.h"
#include "pages/fieldPage.h"

#include <cstddef>
#include <string>
#include <vector>

class wxNotebook;
class wxPanel;
class TextsBlocks;
class GameSlotData;

// A field whose value the game does not use, under its row's label, with the
// words its field shows (verdictLine).
struct RangeWarning
{
    std::string label;
    std::string words;
};

// Second notebook tab: the nine numeric game values of a slot, one per row of
// GameObjectRows. A page built from fewer than nine texts has fewer rows:
// showing skips the missing rows; checkTextCtrl and setValue throw
// std::runtime_error naming the first missing row they need (checkTextCtrl
// stores the rows before it). Every change of a field also shows whether the
// game uses its value.
class GameObjectsInterface : public FieldPage
{
public:
    GameObjectsInterface(wxNotebook* notebook, const TextsBlocks& texts,
                         PageRows when = PageRows::AtOnce);

    void createInterface(const TextsBlocks& texts) override;
    void eraseTextCtrlContent();
    void setTextCtrlData(const GameSlotData& slot);
    // Replaces the text of one field; a preset's value is shown as the row's
    // signed 32-bit text.
    void setValue(GameObjectRow row, int value);
    void setValue(std::size_t row, unsigned value);
    void setValue(std::size_t row, int value);

    // The rows that read without error to a value the game does not use, in row order.
    std::vector<RangeWarning> rangeWarnings() const;
    // The rows whose value in `slot` the game does not use, in row order, in
    // the words their fields show when they show `slot`.
    std::vector<RangeWarning> rangeWarnings(const GameSlotData& slot) const;

    wxPanel* panel = nullptr;
};
