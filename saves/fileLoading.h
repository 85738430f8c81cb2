#pragma once

#include "saves/commandLog.h"

#include <string>

class GameSlotData;

// Reads the slot file at `path` into `slot` and reports the outcome in `log`.
// Returns true when the whole slot was read.
bool loadGameSlot(const CommandLog& log, GameSlotData& slot, const std::string& path);
