#pragma once

#include "gameSave/gameSlotData.h"

#include <string>

// A record whose every member differs from a new game's and from the sample
// files, to see whether a failed read touched it.
GameSlotData markedSlot();

// The members of two records that differ, as " name differs;" each; empty
// when they are the same. The real number is compared by its bit pattern, so
// that NaN payloads and the sign of zero count.
std::string slotDifferences(const GameSlotData& expected, const GameSlotData& actual);
