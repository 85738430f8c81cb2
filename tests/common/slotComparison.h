#pragma once

#include "gameSave/gameSlotData.h"

#include <gtest/gtest.h>

// Compares every member of two records and names those that differ; the
// double by its bit pattern, so that NaN payloads and the sign of zero count.
::testing::AssertionResult sameSlot(const GameSlotData& expected, const GameSlotData& actual);
