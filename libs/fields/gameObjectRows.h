#pragma once

#include "fields/fieldVerdict.h"
#include "fields/gameRanges.h"
#include "gameSave/gameSlotData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

// The rows of the game objects page, described once. The page builds, shows,
// reads and checks its fields by walking this table, the way the slot reader
// and writer walk slotFormat::visitFields; the frame names rows by these
// values, not by numbers. Plain C++: no toolkit.

// The texts file (in the language folder) whose label i names row i.
inline constexpr const char* GameObjectsTextsFile = "savesEditorGameObjects.txt";

// Row i is the field under label i of the page's texts file.
enum class GameObjectRow : std::size_t
{
    CampaignType,
    ObjectValue1,
    SkillLevel,
    ObjectValue3,
    ObjectValue4,
    RacketSize,
    ObjectValue6,
    ObjectValue7,
    RimCount,
};

// How the member is shown in its field.
enum class DisplayRule
{
    // As a signed 32-bit integer, bit for bit: 4294967295 shows as -1, which
    // the Unsigned32 reading gives back unchanged.
    Signed32Bits,
    // The unsigned 64-bit value in decimal.
    Unsigned64,
    // formatReal: fixed notation with six decimals.
    Real,
};

// The record member a row stands for.
using GameObjectMember = std::variant<std::uint32_t GameSlotData::*, std::int32_t GameSlotData::*,
                                      double GameSlotData::*, unsigned long long GameSlotData::*>;

struct GameObjectRowEntry
{
    GameObjectRow row;
    // The member's name: its key in velmorra-slot and its JSON form, and in messages.
    const char* name;
    GameObjectMember member;
    // How the field's text becomes the member (the rules of fieldVerdict.h,
    // which judges a field the same way as it is typed).
    ReadingRule reading;
    DisplayRule display;
    // The values the game uses, or nullptr when they are not known.
    const GameRange* range = nullptr;
    // The "Set values" presets of the row: the menu command `firstPresetId + i`
    // writes `range->lowest + i`, one command for every value of the range.
    // 0: the row has no presets.
    int firstPresetId = 0;
    // Whether the value tells one slot from another at a glance, so that a
    // list of slots shows it beside the header strings.
    bool listed = false;
};

inline constexpr std::array<GameObjectRowEntry, 9> GameObjectRows = {{
    {GameObjectRow::CampaignType, "campaignType", &GameSlotData::campaignType,
     ReadingRule::Unsigned32, DisplayRule::Signed32Bits, &CampaignTypeRange, 270},
    {GameObjectRow::ObjectValue1, "objectValue1", &GameSlotData::objectValue1,
     ReadingRule::Unsigned64, DisplayRule::Unsigned64, nullptr, 0, true},
    {GameObjectRow::SkillLevel, "skillLevel", &GameSlotData::skillLevel, ReadingRule::Unsigned32,
     DisplayRule::Signed32Bits, &SkillLevelRange, 240, true},
    {GameObjectRow::ObjectValue3, "objectValue3", &GameSlotData::objectValue3,
     ReadingRule::Unsigned32, DisplayRule::Signed32Bits, nullptr, 0, true},
    {GameObjectRow::ObjectValue4, "objectValue4", &GameSlotData::objectValue4, ReadingRule::Real,
     DisplayRule::Real},
    {GameObjectRow::RacketSize, "racketSize", &GameSlotData::racketSize, ReadingRule::Unsigned32,
     DisplayRule::Signed32Bits, &RacketSizeRange, 250},
    {GameObjectRow::ObjectValue6, "objectValue6", &GameSlotData::objectValue6,
     ReadingRule::Unsigned32, DisplayRule::Signed32Bits, nullptr, 0, true},
    {GameObjectRow::ObjectValue7, "objectValue7", &GameSlotData::objectValue7,
     ReadingRule::Unsigned32, DisplayRule::Signed32Bits, nullptr, 0, true},
    {GameObjectRow::RimCount, "rimCount", &GameSlotData::rimCount, ReadingRule::Signed32,
     DisplayRule::Signed32Bits, &RimCountRange, 260},
}};

constexpr std::size_t GameObjectRowCount = GameObjectRows.size();

constexpr std::size_t indexOf(GameObjectRow row)
{
    return static_cast<std::size_t>(row);
}

// The table is in row order, so a row's entry is found by its index.
constexpr const GameObjectRowEntry& entryOf(GameObjectRow row)
{
    return GameObjectRows[indexOf(row)];
}

// The row whose presets include the menu command `id`, with the value that
// command writes; nullptr when `id` is no preset.
struct Preset
{
    const GameObjectRowEntry* entry;
    long long value;
};
constexpr Preset presetOf(int id)
{
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        if (entry.firstPresetId != 0 && entry.range != nullptr && id >= entry.firstPresetId &&
            id - entry.firstPresetId <= entry.range->highest - entry.range->lowest)
        {
            return {&entry, entry.range->lowest + (id - entry.firstPresetId)};
        }
    }
    return {nullptr, 0};
}

// The text that the row's field shows for `slot`.
std::string showRow(const GameObjectRowEntry& entry, const GameSlotData& slot);

// Reads `text` by the row's reading rule into its member of `slot`. Throws
// what the number rules throw (std::invalid_argument, std::out_of_range).
// A signed member takes "-3" and "4294967293" alike as -3. Text that is
// exactly what the row shows for `slot` leaves the member as it is: the shown
// text of a real number has six decimals, the member may have more.
void readRow(const GameObjectRowEntry& entry, const std::string& text, GameSlotData& slot);

// "Game objects row 2 (skillLevel)"; a row index past the table is
// "(no such field)".
std::string gameObjectRowName(std::size_t row);
