#pragma once

#include "fields/fieldVerdict.h"
#include "fields/slotDifferences.h"
#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <string>

// The rows of one editor page as data, in the same shape for the three pages:
// how many rows a record has, how each row's field reads (its rule and the
// error of an empty field), what it shows for a record and how its text goes
// back into the record. Row i is the field under label i of the page's texts.
// Plain C++: no toolkit.
struct PageRowTable
{
    SlotPage page;
    // The rows of `slot`: fixed for the header strings and the game objects,
    // the record's counters for the bag bonuses.
    std::size_t (*rowCount)(const GameSlotData& slot);
    // How a message names a row that a page built from fewer texts lacks.
    std::string (*rowName)(std::size_t row);
    FieldRule (*ruleOf)(std::size_t row);
    // The text the row's field shows for `slot`.
    std::string (*show)(std::size_t row, const GameSlotData& slot);
    // Reads `text` into the row's place in `slot`; throws what the number
    // rules throw (std::invalid_argument, std::out_of_range).
    void (*read)(std::size_t row, const std::string& text, GameSlotData& slot);
};

// HeaderRows, GameObjectRows and the bag-bonus counters in that shape.
extern const PageRowTable HeaderRowTable;
extern const PageRowTable GameObjectRowTable;
extern const PageRowTable BagBonusRowTable;
