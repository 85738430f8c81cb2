#include "fields/gameObjectRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace
{
// What the page shows for a row must read back, through the same row's
// reading rule, to the value it showed: a display rule paired with the wrong
// reading rule (or a row bound to the wrong member) breaks this at the edges.
TEST(GameObjectRows, EveryRowReadsBackWhatItShowsAtTheEdges)
{
    GameSlotData lowest;
    GameSlotData highest;
    for (GameSlotData* slot : {&lowest, &highest})
    {
        const bool high = slot == &highest;
        slot->campaignType = high ? std::numeric_limits<std::uint32_t>::max() : 0;
        slot->objectValue1 = high ? std::numeric_limits<unsigned long long>::max() : 0;
        slot->skillLevel = high ? 2147483648u : 1;
        slot->objectValue3 = high ? 4000000000u : 3;
        slot->objectValue4 = high ? 123456.5 : -0.25;
        slot->racketSize = high ? 2147483647u : 2;
        slot->objectValue6 = high ? 4294967294u : 6;
        slot->objectValue7 = high ? 7u : 4294967295u;
        slot->rimCount = high ? std::numeric_limits<std::int32_t>::max()
                              : std::numeric_limits<std::int32_t>::min();
    }
    for (const GameSlotData* shown : {&lowest, &highest})
    {
        GameSlotData read;
        for (const GameObjectRowEntry& entry : GameObjectRows)
        {
            SCOPED_TRACE(entry.name);
            readRow(entry, showRow(entry, *shown), read);
            EXPECT_EQ(showRow(entry, read), showRow(entry, *shown));
        }
        EXPECT_EQ(read.campaignType, shown->campaignType);
        EXPECT_EQ(read.objectValue1, shown->objectValue1);
        EXPECT_EQ(read.skillLevel, shown->skillLevel);
        EXPECT_EQ(read.objectValue3, shown->objectValue3);
        EXPECT_EQ(read.objectValue4, shown->objectValue4);
        EXPECT_EQ(read.racketSize, shown->racketSize);
        EXPECT_EQ(read.objectValue6, shown->objectValue6);
        EXPECT_EQ(read.objectValue7, shown->objectValue7);
        EXPECT_EQ(read.rimCount, shown->rimCount);
    }
}

// A field that still shows the member keeps its exact value; any other text,
// even one that reads to the same number, is read.
TEST(GameObjectRows, TheShownTextKeepsTheExactValue)
{
    const struct
    {
        double held;
        const char* text;
        double stored;
    } cases[] = {
        {0.1234567, "0.123457", 0.1234567}, {1.0 / 3.0, "0.333333", 1.0 / 3.0},
        {-1e-9, "-0.000000", -1e-9},        {0.1234567, "0.1234570", 0.123457},
        {0.1234567, " 0.123457", 0.123457}, {0.1234567, "0.123457 ", 0.123457},
        {0.1234567, "0.123458", 0.123458},  {2.5, "2.500000", 2.5},
    };
    const GameObjectRowEntry& speed = entryOf(GameObjectRow::ObjectValue4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " over " + std::to_string(c.held));
        GameSlotData slot;
        slot.objectValue4 = c.held;
        readRow(speed, c.text, slot);
        EXPECT_EQ(slot.objectValue4, c.stored);
    }
    // Into a record that shows something else, the text is read as always.
    GameSlotData other;
    readRow(speed, "0.123457", other);
    EXPECT_EQ(other.objectValue4, 0.123457);
}

TEST(GameObjectRows, ShownTextFollowsTheDisplayRule)
{
    GameSlotData slot;
    slot.campaignType = 4294967295u;
    slot.objectValue1 = 18446744073709551615ull;
    slot.objectValue4 = 2.5;
    slot.rimCount = -1;
    EXPECT_EQ(showRow(entryOf(GameObjectRow::CampaignType), slot), "-1");
    EXPECT_EQ(showRow(entryOf(GameObjectRow::ObjectValue1), slot), "18446744073709551615");
    EXPECT_EQ(showRow(entryOf(GameObjectRow::ObjectValue4), slot), "2.500000");
    EXPECT_EQ(showRow(entryOf(GameObjectRow::RimCount), slot), "-1");
    EXPECT_EQ(gameObjectRowName(indexOf(GameObjectRow::SkillLevel)),
              "Game objects row 2 (skillLevel)");
    EXPECT_EQ(gameObjectRowName(9), "Game objects row 9 (no such field)");
}
} // namespace

// Every preset writes a value the game uses, and every value the game uses
// has its preset: the menu's commands, the row's range and the warnings all
// come from one row.
TEST(GameObjectRows, PresetsCoverExactlyTheirRowsRange)
{
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        SCOPED_TRACE(entry.name);
        if (entry.firstPresetId == 0)
        {
            EXPECT_EQ(presetOf(entry.firstPresetId).entry, nullptr);
            continue;
        }
        ASSERT_NE(entry.range, nullptr) << "a row with presets needs the game's range";
        const long long count = entry.range->highest - entry.range->lowest + 1;
        for (long long i = 0; i < count; ++i)
        {
            const Preset preset = presetOf(entry.firstPresetId + static_cast<int>(i));
            ASSERT_EQ(preset.entry, &entry);
            EXPECT_EQ(preset.value, entry.range->lowest + i);

            // Written through the row's reading rule, the value is in the range.
            GameSlotData slot;
            readRow(entry, std::to_string(preset.value), slot);
            EXPECT_EQ(showRow(entry, slot), std::to_string(preset.value));
        }
        EXPECT_NE(presetOf(entry.firstPresetId + static_cast<int>(count)).entry, &entry);
        EXPECT_NE(presetOf(entry.firstPresetId - 1).entry, &entry);
    }
}

TEST(GameObjectRows, KnowTheGameRangeOfTheirMember)
{
    EXPECT_EQ(gameRangeOf("skillLevel"), entryOf(GameObjectRow::SkillLevel).range);
    EXPECT_EQ(gameRangeOf("objectValue4"), nullptr);
    EXPECT_EQ(gameRangeOf("bagBonuses[0]"), nullptr);
}
