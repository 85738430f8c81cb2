#pragma once

#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <string>
#include <vector>

// Two records compared field by field, the way the pages show them: the one
// comparison behind the editor's compare window and velmorra-slot diff.
// Plain C++: no toolkit.

// The page whose row shows a field.
enum class SlotPage
{
    // No page has a row for it: leadingValue, counters past the labelled ones.
    None,
    Header,
    GameObjects,
    BagBonuses,
};

struct FieldDifference
{
    // The member's key in velmorra-slot: "skillLevel", "bagBonuses[2]".
    std::string key;
    // The record member ("bagBonuses" for every counter).
    std::string member;
    // The counter's index for bagBonuses, otherwise 0.
    std::size_t counter = 0;
    SlotPage page = SlotPage::None;
    // The field's label index in its page's texts file (its row).
    std::size_t row = 0;
    // Each side's value as the page's field shows it; header strings are their
    // bytes. A counter one record lacks is "(absent)" on that side.
    std::string left;
    std::string right;
    bool leftPresent = true;
    bool rightPresent = true;
    // False only in sideBySide's rows of fields that hold the same value.
    bool differs = true;
};

// The text of a side that lacks a counter the other has.
inline constexpr const char* AbsentValue = "(absent)";

// The fields in which `left` and `right` differ, in file order. Values are
// compared bit for bit: NaNs of different payloads and 0.0 against -0.0
// differ, the same NaN does not.
std::vector<FieldDifference> compareSlots(const GameSlotData& left, const GameSlotData& right);

// Every field of the two records in file order, compared as compareSlots
// does: the fields compareSlots returns have `differs` set, the others not.
// A counter is listed while either record has it.
std::vector<FieldDifference> sideBySide(const GameSlotData& left, const GameSlotData& right);
