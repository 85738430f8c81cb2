#pragma once

#include "fields/gameObjectRows.h"
#include "pages/pageRows.h"
#include "pages/shownTexts.h"

#include <cstddef>
#include <string>
#include <vector>

class wxNotebook;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class TextsBlocks;
class GameSlotData;
struct FieldVerdict;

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
// stores the rows before it). Every change of a field shows at once what
// checking it would say, and whether the game uses its value.
class GameObjectsInterface
{
public:
    GameObjectsInterface(wxNotebook* notebook, const TextsBlocks& texts);

    void createInterface(const TextsBlocks& texts);
    void eraseTextCtrlContent();
    void setTextCtrlData(const GameSlotData& slot);
    void checkTextCtrl(GameSlotData& slot) const;
    // Replaces the text of one field; a preset's value is shown as the row's
    // signed 32-bit text.
    void setValue(GameObjectRow row, int value);
    void setValue(std::size_t row, unsigned value);
    void setValue(std::size_t row, int value);

    // What checking row `row` would say, with the game's range of its value.
    FieldVerdict verdictOf(std::size_t row) const;
    // Shows on the field of `row` its verdict and whether it holds an edit
    // (`shown`); every change of its text and every remembering calls it.
    void showMarks(std::size_t row);
    // The same for every field, for mark colours of a new theme.
    void showAllMarks();
    // The rows that read without error to a value the game does not use, in row order.
    std::vector<RangeWarning> rangeWarnings() const;
    // The rows whose value in `slot` the game does not use, in row order, in
    // the words their fields show when they show `slot`.
    std::vector<RangeWarning> rangeWarnings(const GameSlotData& slot) const;

    // What the frame learns of the fields' state (`shown`): the field of
    // `row`, or every field, now shows the current slot; which fields hold an
    // edit not in it.
    void rememberShown(std::size_t row);
    void rememberAllShown();
    bool anyEdited() const;
    std::vector<std::string> editedLabels() const;
    // How far applying the fields gets on this page.
    StoredRows storedRows() const;

    wxPanel* panel = nullptr;
    std::vector<wxTextCtrl*> textCtrls;
    std::vector<wxStaticText*> staticTexts;
    // Which fields still show the current slot.
    ShownTexts shown{textCtrls};
};
