/*
 * Answers questions about the game's value ranges: a member's range is found by scanning the game
 * objects rows for its name, a value of each numeric kind is tested against a range, and a range
 * is worded for messages.
 */
#include "fields/gameRanges.h"

#include "fields/gameObjectRows.h"

const GameRange* gameRangeOf(std::string_view member)
{
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        if (entry.name == member)
        {
            return entry.range;
        }
    }
    return nullptr;
}

bool inGameRange(const GameRange& range, long long value)
{
    return value >= range.lowest && value <= range.highest;
}

bool inGameRange(const GameRange& range, unsigned long long value)
{
    // Compared without converting to long long, which would wrap values above its maximum.
    if (range.highest < 0)
    {
        return false;
    }
    const bool aboveLowest =
        range.lowest <= 0 || value >= static_cast<unsigned long long>(range.lowest);
    return aboveLowest && value <= static_cast<unsigned long long>(range.highest);
}

bool inGameRange(const GameRange& range, double value)
{
    return value >= static_cast<double>(range.lowest) &&
           value <= static_cast<double>(range.highest);
}

std::string gameUses(const GameRange& range)
{
    return "the game uses " + std::string(range.meaning);
}
