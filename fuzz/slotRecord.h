#pragma once

#include "gameSave/gameSlotData.h"

#include <string>

// A record whose every member differs from what a file usually holds, to see
// whether a failed read touched it.
GameSlotData markedSlot();
// Member-by-member equality; the real number is compared by its bits so that
// NaN payloads count.
bool sameSlot(const GameSlotData& a, const GameSlotData& b);
