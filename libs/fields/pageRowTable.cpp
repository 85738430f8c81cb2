#include "fields/pageRowTable.h"

#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "fields/numberRules.h"

#include <cstdint>

namespace
{
// The checker's words for an empty field, as applying the fields reports them.
constexpr const char* EmptyObjectMessage = "wxTextCtrl of is empty.";

std::string emptyCounterMessage(std::size_t row)
{
    return "bonusesInBag item (wxTextCtrl) number " + std::to_string(row) + " is empty.";
}
} // namespace

const PageRowTable HeaderRowTable = {
    SlotPage::Header,
    [](const GameSlotData&) { return HeaderRows.size(); },
    [](std::size_t row) { return "Header row " + std::to_string(row); },
    // Only the emptiness counts: the text itself is copied as it is.
    [](std::size_t row)
    {
        return FieldRule{ReadingRule::Text,
                         std::string(HeaderRows[row].name) + " is empty, data is not valid."};
    },
    [](std::size_t row, const GameSlotData& slot) { return slot.*HeaderRows[row].member; },
    [](std::size_t row, const std::string& text, GameSlotData& slot)
    { slot.*HeaderRows[row].member = text; },
};

const PageRowTable GameObjectRowTable = {
    SlotPage::GameObjects,
    [](const GameSlotData&) { return GameObjectRowCount; },
    gameObjectRowName,
    [](std::size_t row)
    {
        const GameObjectRowEntry& entry = GameObjectRows[row];
        return FieldRule{entry.reading, EmptyObjectMessage, entry.range};
    },
    [](std::size_t row, const GameSlotData& slot) { return showRow(GameObjectRows[row], slot); },
    [](std::size_t row, const std::string& text, GameSlotData& slot)
    { readRow(GameObjectRows[row], text, slot); },
};

const PageRowTable BagBonusRowTable = {
    SlotPage::BagBonuses,
    [](const GameSlotData& slot) { return slot.bagBonuses.size(); },
    [](std::size_t row) { return "Bag bonuses row " + std::to_string(row); },
    [](std::size_t row) {
        return FieldRule{ReadingRule::Unsigned32, emptyCounterMessage(row)};
    },
    // Signed, bit for bit, as on the game objects page: a counter of
    // 2147483648 or more shows negative and reads back unchanged.
    [](std::size_t row, const GameSlotData& slot)
    { return std::to_string(static_cast<std::int32_t>(slot.bagBonuses[row])); },
    [](std::size_t row, const std::string& text, GameSlotData& slot)
    { slot.bagBonuses[row] = readUnsigned32(text); },
};
