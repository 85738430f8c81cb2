#pragma once

#include "gameSave/gameSlotData.h"
#include "slotRecords.h"

#include <gtest/gtest.h>

// Compares every member of two records and names those that differ (see
// slotDifferences).
inline ::testing::AssertionResult sameSlot(const GameSlotData& expected, const GameSlotData& actual)
{
    const std::string differences = slotDifferences(expected, actual);
    if (differences.empty())
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "records differ:" << differences;
}
